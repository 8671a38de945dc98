// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <random>

#include <QString>

#include "ScriptLine.h"

namespace calcsoak {

// A reproducible stream of a user's actions, weighted roughly as a user would act: digit and
// operator clicks most, "=" and Enter often, typed characters of every kind, the named keys,
// and pastes of texts that are numbers, almost numbers, or no number at all.
class RandomActions
{
public:
    explicit RandomActions(std::uint64_t seed);

    calcscript::Action next();

    // A text to paste: a number in any of the accepted forms (either separator), one with
    // blanks around or inside it, a long run of digits, or characters of any script.
    QString nextText();

private:
    std::uint64_t below(std::uint64_t bound);
    bool chance(unsigned percent);
    QString number();
    QString digits(int count);
    QString scramble();

    std::mt19937_64 m_random;
};

} // namespace calcsoak
