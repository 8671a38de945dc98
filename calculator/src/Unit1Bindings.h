// SPDX-License-Identifier: MIT
#pragma once

#include "calculator/Unit1.h"
#include "toolkit/Binding.h"

// Which handler answers which event of the window description Unit1.ui, by object name.
inline constexpr toolkit::Binding<TFrmCalc> Unit1Bindings[] = {
    {"FrmCalc", toolkit::Event::onKeyDown, &TFrmCalc::FormKeyDown},
    {"FrmCalc", toolkit::Event::onKeyPress, &TFrmCalc::FormKeyPress},
    {"Button1", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button2", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button3", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button4", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button5", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button6", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button7", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button8", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button9", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button11", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button10", toolkit::Event::onClick, &TFrmCalc::Button10Click},
    {"Button12", toolkit::Event::onClick, &TFrmCalc::Button12Click},
    {"Button13", toolkit::Event::onClick, &TFrmCalc::Button13Click},
    {"Button14", toolkit::Event::onClick, &TFrmCalc::Button14Click},
    {"EDisplay", toolkit::Event::onKeyPress, &TFrmCalc::EDisplayKeyPress},
    {"Button15", toolkit::Event::onClick, &TFrmCalc::Button15Click},
    {"Button16", toolkit::Event::onClick, &TFrmCalc::Button16Click},
};

// The table is constexpr, so this check runs while compiling and a table that fails it stops the
// build. It cannot look into Unit1.ui: an object renamed there needs the same new name in its row
// here. The constructor of TFrmCalc hands this same table to bind. Ten buttons can share
// Button11Click because it takes the digit from its sender's caption; a further digit button needs
// only a row of its own and a caption holding the digit.
static_assert(toolkit::IsConsistent<TFrmCalc>(Unit1Bindings));
