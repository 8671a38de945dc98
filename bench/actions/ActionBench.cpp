// SPDX-License-Identifier: MIT
// One user action per iteration, through the real routing (QTest mouse and key events to the
// shown calculator), with the display's text set beforehand to N characters: a text that
// converts (zeros, then "7") or one that fails ("1,1,1,...", with "," the separator). Qt then
// handles what the action caused (layout, repaint) inside the timed part, as the event loop
// would before the next frame. The baselines send the same events to a widget that does nothing,
// and the same clicks and keys to a plain QLineEdit and QPushButton of Qt's.
// Dialogs are recorded, except in the series that shows the real error box.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include <benchmark/benchmark.h>

#include "CalculatorFixture.h"
#include "toolkit/Dialogs.h"

namespace {

using TextOfLength = QString (*)(qsizetype);

QString Converts(qsizetype length)
{
    return QString(length - 1, QLatin1Char('0')) + QLatin1Char('7');
}

QString Fails(qsizetype length)
{
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += text.size() % 2 ? QLatin1Char(',') : QLatin1Char('1');
    return text;
}

// Times action on a display of state.range(0) characters, the same text before every action.
void Run(benchmark::State &state, TextOfLength makeText, const std::function<void()> &action,
         bool plain = false)
{
    CalculatorFixture &fixture = CalculatorFixture::instance();
    const QString text = makeText(state.range(0));
    toolkit::DialogRecorder recorder;
    for (auto _ : state) {
        state.PauseTiming();
        if (plain)
            fixture.setPlainDisplay(text);
        else
            fixture.setDisplay(text);
        recorder.take();
        state.ResumeTiming();
        action();
        CalculatorFixture::settle();
    }
    state.SetComplexityN(state.range(0));
}

// Sets the pending operation "1 +", so that "=" evaluates 1 plus the display.
void PendingAddition()
{
    TFrmCalc &form = CalculatorFixture::instance().form;
    form.EDisplay()->setText(QStringLiteral("1"));
    form.Button(12)->click();
}

void DigitClick(benchmark::State &state, TextOfLength text)
{
    Run(state, text,
        [] { QTest::mouseClick(CalculatorFixture::instance().digitButton(), Qt::LeftButton); });
}

void TypedDigit(benchmark::State &state, TextOfLength text)
{
    Run(state, text, [] { QTest::keyClick(CalculatorFixture::instance().form.EDisplay(), '7'); });
}

void Operator(benchmark::State &state, TextOfLength text)
{
    Run(state, text, [] { QTest::keyClick(CalculatorFixture::instance().form.EDisplay(), '+'); });
}

void Equals(benchmark::State &state, TextOfLength text)
{
    PendingAddition();
    Run(state, text,
        [] { QTest::keyClick(CalculatorFixture::instance().form.EDisplay(), Qt::Key_Return); });
}

// "=" on a failing display with the real error box, shown offscreen and closed from inside its
// own event loop as soon as that loop runs.
void EqualsErrorBox(benchmark::State &state, TextOfLength makeText)
{
    PendingAddition();
    CalculatorFixture &fixture = CalculatorFixture::instance();
    const QString text = makeText(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fixture.setDisplay(text);
        state.ResumeTiming();
        QTimer::singleShot(0, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        QTest::keyClick(fixture.form.EDisplay(), Qt::Key_Return);
        CalculatorFixture::settle();
    }
    state.SetComplexityN(state.range(0));
}

void NoOpClick(benchmark::State &state)
{
    Run(state, Converts,
        [] { QTest::mouseClick(&CalculatorFixture::instance().idle, Qt::LeftButton); });
}

void NoOpKey(benchmark::State &state)
{
    Run(state, Converts, [] { QTest::keyClick(&CalculatorFixture::instance().idle, '7'); });
}

void PlainDigitClick(benchmark::State &state, TextOfLength text)
{
    Run(
        state, text,
        [] { QTest::mouseClick(CalculatorFixture::instance().plainButton, Qt::LeftButton); }, true);
}

void PlainTypedDigit(benchmark::State &state, TextOfLength text)
{
    Run(
        state, text, [] { QTest::keyClick(CalculatorFixture::instance().plainDisplay, '7'); },
        true);
}

// Qt repainting a plain QLineEdit that holds the text, and nothing else.
void PlainRepaint(benchmark::State &state, TextOfLength text)
{
    const auto repaint = [] { CalculatorFixture::instance().plainDisplay->update(); };
    Run(state, text, repaint, true);
}

void Lengths(benchmark::internal::Benchmark *benchmark)
{
    benchmark->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oN);
    benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(DigitClick, converts, Converts)->Apply(Lengths);
BENCHMARK_CAPTURE(DigitClick, fails, Fails)->Apply(Lengths);
BENCHMARK_CAPTURE(PlainDigitClick, converts, Converts)->Apply(Lengths);
BENCHMARK_CAPTURE(PlainDigitClick, fails, Fails)->Apply(Lengths);
BENCHMARK_CAPTURE(TypedDigit, converts, Converts)->Apply(Lengths);
BENCHMARK_CAPTURE(TypedDigit, fails, Fails)->Apply(Lengths);
BENCHMARK_CAPTURE(PlainTypedDigit, converts, Converts)->Apply(Lengths);
BENCHMARK_CAPTURE(PlainTypedDigit, fails, Fails)->Apply(Lengths);
BENCHMARK_CAPTURE(PlainRepaint, converts, Converts)->Apply(Lengths);
BENCHMARK_CAPTURE(PlainRepaint, fails, Fails)->Apply(Lengths);
BENCHMARK_CAPTURE(Equals, converts, Converts)->Apply(Lengths);
BENCHMARK_CAPTURE(Equals, fails, Fails)->Apply(Lengths);
BENCHMARK_CAPTURE(EqualsErrorBox, fails, Fails)->Apply(Lengths);
BENCHMARK_CAPTURE(Operator, converts, Converts)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(NoOpClick)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(NoOpKey)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace
