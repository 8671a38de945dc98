// SPDX-License-Identifier: MIT
#include "JsonLine.h"

namespace calcscript {

namespace {

// Writes an outcome as one line of JSON in UTF-8. JsonLine puts the fields in a fixed order and
// passes each text to AppendJsonString, which joins UTF-16 units into code points; AppendEscaped
// then writes each as an escape or as UTF-8. Line feeds within texts are escaped, so the only raw
// one ends the line and a reader can split the output there.
constexpr char32_t kReplacementCharacter = 0xfffd;

void AppendUtf8(std::string &out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        // The lead byte takes the high bits and the next byte the low six: 0xe9 gives 0xc3 0xa9,
        // from 3 and 0x29.
        out.push_back(char(0xc0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3f)));
    } else if (code < 0x10000) {
        out.push_back(char(0xe0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3f)));
        out.push_back(char(0x80 | (code & 0x3f)));
    } else {
        out.push_back(char(0xf0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3f)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3f)));
        out.push_back(char(0x80 | (code & 0x3f)));
    }
}

void AppendEscaped(std::string &out, char32_t code)
{
    static constexpr char kHex[] = "0123456789abcdef";
    switch (code) {
    case '"':
        out.append("\\\"");
        return;
    case '\\':
        out.append("\\\\");
        return;
    case '\b':
        out.append("\\b");
        return;
    case '\f':
        out.append("\\f");
        return;
    case '\n':
        out.append("\\n");
        return;
    case '\r':
        out.append("\\r");
        return;
    case '\t':
        out.append("\\t");
        return;
    default:
        break;
    }
    if (code < 0x20) {
        out.append("\\u00");
        out.push_back(kHex[code >> 4]);
        out.push_back(kHex[code & 0xf]);
        return;
    }
    AppendUtf8(out, code);
}

void AppendKey(std::string &out, const char *key)
{
    // The comma comes with the key, so the object's first field is written without this function.
    // The key is not escaped and must not need it.
    out.append(", \"").append(key).append("\": ");
}

} // namespace

void AppendJsonString(std::string &out, QStringView text)
{
    out.push_back('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        char32_t code = unit.unicode();
        // A surrogate pair is one code point: 0xd83d 0xde00 gives 0x1f600, and ++i steps over the
        // second half. A half on its own has no UTF-8 form and is replaced.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(unit, text[++i]);
        else if (unit.isSurrogate())
            code = kReplacementCharacter;
        AppendEscaped(out, code);
    }
    out.push_back('"');
}

std::string JsonLine(const Outcome &outcome)
{
    std::string out = "{\"display\": ";
    AppendJsonString(out, outcome.display);
    AppendKey(out, "operation");
    out.append(std::to_string(outcome.operation));
    AppendKey(out, "first");
    AppendJsonString(out, outcome.firstOperand);
    AppendKey(out, "focus");
    // The focus key is there even without a focus, as null, while the warning and error keys are
    // left out when there is nothing to tell.
    if (outcome.focus)
        AppendJsonString(out, *outcome.focus);
    else
        out.append("null");
    if (outcome.warning) {
        AppendKey(out, "warning");
        AppendJsonString(out, *outcome.warning);
    }
    if (outcome.failure) {
        AppendKey(out, "error");
        AppendJsonString(out, outcome.failure->message);
        AppendKey(out, "failure");
        AppendJsonString(out, outcome.failure->type);
    }
    out.append("}\n");
    return out;
}

} // namespace calcscript
