// SPDX-License-Identifier: MIT
#include "ScriptLine.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

#include <QStringDecoder>
#include <QStringList>

namespace calcscript {

namespace {

// Turns one script line into a ScriptLine: blank lines and comments are settled on the raw bytes,
// the rest is decoded, cut at its first space into verb and text, and given to the reader for that
// verb. Text is taken or refused as it stands, with no trimming or case folding.
constexpr std::array<QStringView, 17> kClickTargets = {u"0", u"1", u"2", u"3", u"4",      u"5",
                                                       u"6", u"7", u"8", u"9", u"+",      u"-",
                                                       u"*", u"/", u"=", u"C", u"display"};

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Testing single UTF-16 units is enough: both halves of a surrogate pair are 0xD800 or above, so
// neither passes for a control character.
bool IsControl(QChar ch)
{
    const char16_t code = ch.unicode();
    return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

std::optional<QString> DecodeUtf8(std::string_view line)
{
    // Keep a byte-order mark: it belongs to the text as much as any other character.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless
                               | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(line.data(), qsizetype(line.size())));
    // Malformed bytes may decode to U+FFFD; the error flag tells them from a U+FFFD that the
    // script really holds.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

ScriptLine ReadClick(const QString &text)
{
    if (std::find(kClickTargets.begin(), kClickTargets.end(), QStringView(text))
        == kClickTargets.end())
        return Unreadable {"click takes a button's caption (0-9 + - * / = C) or display"};
    // The inner Action is spelled out because ScriptLine has Action, not Click, among its
    // alternatives.
    return Action {Click {text}};
}

ScriptLine ReadType(const QString &text)
{
    if (std::any_of(text.begin(), text.end(), IsControl))
        return Unreadable {"type takes no control characters (press them with key)"};
    return Action {Type {text}};
}

ScriptLine ReadKey(const QString &text)
{
    const auto named = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                    [&text](const NamedKey &k) { return k.name == text; });
    if (named == kNamedKeys.end()) {
        QStringList names;
        for (const NamedKey &k : kNamedKeys)
            names.append(k.name.toString());
        return Unreadable {"key takes one of " + names.join(QStringLiteral(", ")).toStdString()};
    }
    return Action {Press {named->key}};
}

} // namespace

const NamedKey &NamedKeyOf(KeyName key)
{
    const auto named = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                                    [key](const NamedKey &k) { return k.key == key; });
    // Each KeyName has its row now; a name added without one ends here.
    if (named == kNamedKeys.end())
        throw std::logic_error("unknown key name");
    return *named;
}

ScriptLine ParseScriptLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // The blank test must come first: it is true for an empty line, on which front() may not be
    // called.
    if (IsBlank(line) || line.front() == '#')
        return Skipped {};
    const std::optional<QString> decoded = DecodeUtf8(line);
    if (!decoded)
        return Unreadable {"not valid UTF-8"};

    // In "paste  2 " the space is at 5, so the text from 6 on is " 2 ". A tab does not separate:
    // "type\t1" is all verb and matches none.
    const qsizetype space = decoded->indexOf(u' ');
    const QString verb = space < 0 ? *decoded : decoded->left(space);
    const QString text = space < 0 ? QString() : decoded->mid(space + 1);
    if (verb == u"click")
        return ReadClick(text);
    if (verb == u"type")
        return ReadType(text);
    if (verb == u"key")
        return ReadKey(text);
    if (verb == u"paste")
        return Action {Paste {text}};
    // Compared with the whole line, so "restart" followed by a space or text is refused.
    if (*decoded == u"restart")
        return Restart {};
    return Unreadable {"unknown action; expected click, type, key, paste or restart"};
}

} // namespace calcscript
