// SPDX-License-Identifier: MIT
// Writes the table of 10^n, n = 0 .. max, each rounded to the nearest value with a 64-bit
// significand (ties to even), as hexadecimal long double literals or, with "parts", as
// {significand, exponent} pairs for the software format. 10^n is computed exactly
// in a big integer, so the table does not depend on the host's powl or strtold.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Little-endian base-2^32 digits of a non-negative integer.
using BigInt = std::vector<std::uint32_t>;

void MultiplyByTen(BigInt &value)
{
    std::uint64_t carry = 0;
    for (auto &limb : value) {
        const std::uint64_t product = std::uint64_t {limb} * 10 + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        value.push_back(static_cast<std::uint32_t>(carry));
}

int BitLength(const BigInt &value)
{
    const std::uint32_t top = value.back();
    return static_cast<int>(32 * (value.size() - 1)) + 32 - std::countl_zero(top);
}

bool Bit(const BigInt &value, int index)
{
    return (value[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1U;
}

bool AnyBitBelow(const BigInt &value, int index)
{
    for (int i = 0; i < index; ++i) {
        if (Bit(value, i))
            return true;
    }
    return false;
}

// How an entry is written: a long double literal, or {significand, exponent} for the software
// format.
enum class Style { longDouble, parts };

// value = significand * 2^exponent, the significand rounded to 64 bits, ties to even.
void WriteRounded(const BigInt &value, Style style, std::FILE *out)
{
    const int length = BitLength(value);
    const int shift = length > 64 ? length - 64 : 0;
    std::uint64_t significand = 0;
    for (int i = length - 1; i >= shift; --i)
        significand = (significand << 1) | (Bit(value, i) ? 1U : 0U);
    int exponent = shift;
    if (shift > 0) {
        const bool half = Bit(value, shift - 1);
        const bool aboveHalf = half && AnyBitBelow(value, shift - 1);
        if (aboveHalf || (half && (significand & 1U))) {
            ++significand;
            if (significand == 0) { // carried out of 64 bits
                significand = std::uint64_t {1} << 63;
                ++exponent;
            }
        }
    }
    const auto digits = static_cast<unsigned long long>(significand);
    if (style == Style::parts)
        std::fprintf(out, "{0x%llXu, %d},\n", digits, exponent);
    else
        std::fprintf(out, "0x%llXp+%dL,\n", digits, exponent);
}

} // namespace

int main(int argc, char **argv)
{
    const bool parts = argc == 4 && std::string_view(argv[3]) == "parts";
    if (argc != 3 && !parts) {
        std::fprintf(stderr, "usage: %s MAX_N OUTPUT [parts]\n", argv[0]);
        return 2;
    }
    const Style style = parts ? Style::parts : Style::longDouble;
    const int maxN = std::atoi(argv[1]);
    std::FILE *out = std::fopen(argv[2], "w");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    BigInt power {1};
    for (int n = 0; n <= maxN; ++n) {
        WriteRounded(power, style, out);
        MultiplyByTen(power);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
