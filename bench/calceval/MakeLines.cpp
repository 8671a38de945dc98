// SPDX-License-Identifier: MIT
// make-lines N: writes N lines "FIRST<TAB>OP<TAB>SECOND" for calc-eval, the same every run: mostly
// amounts of one to nine integer digits and up to four decimals, one line in 64 with a second
// operand of 0 (a failed division or an ordinary 0) and one in 64 with a text that does not
// convert.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// splitmix64: a fixed, portable sequence.
class Sequence
{
public:
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }

private:
    std::uint64_t state_ = 20261222;
};

std::string Amount(Sequence &random)
{
    std::string text;
    if (random.below(8) == 0)
        text.push_back('-');
    const unsigned integerDigits = 1 + random.below(9);
    text.push_back(static_cast<char>('1' + random.below(9)));
    for (unsigned i = 1; i < integerDigits; ++i)
        text.push_back(static_cast<char>('0' + random.below(10)));
    const unsigned fractionDigits = random.below(5);
    if (fractionDigits > 0) {
        text.push_back('.');
        for (unsigned i = 0; i < fractionDigits; ++i)
            text.push_back(static_cast<char>('0' + random.below(10)));
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: make-lines N\n", stderr);
        return 2;
    }
    const long lines = std::strtol(argv[1], nullptr, 10);
    Sequence random;
    static const char kOperators[] = "-+*/";
    for (long i = 0; i < lines; ++i) {
        const std::string first = Amount(random);
        const char op = kOperators[random.below(4)];
        const unsigned kind = random.below(64);
        const std::string second = kind == 0 ? "0" : kind == 1 ? "12a" : Amount(random);
        std::printf("%s\t%c\t%s\n", first.c_str(), op, second.c_str());
    }
    return 0;
}
