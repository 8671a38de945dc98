// SPDX-License-Identifier: MIT
#include "ScriptLine.h"

#include <gtest/gtest.h>

namespace calcscript {
namespace {

// The line as read, written back in one short form: "click[7]", "type[1,5]", "key[1]" (the
// KeyName's value), "paste[...]", "skipped" or "unreadable".
std::string Describe(const ScriptLine &line)
{
    // One visitor serves both variants, the line and the action nested in it. An alternative of
    // Action needs its own overload here: without one it would convert back to Action, pick that
    // overload again and recurse without end.
    struct
    {
        std::string operator()(const Skipped &) const { return "skipped"; }
        std::string operator()(const Restart &) const { return "restart"; }
        std::string operator()(const Unreadable &) const { return "unreadable"; }
        // The action is a variant inside the line's variant, so the same visitor goes in a second
        // time to reach the click, type, paste or key.
        std::string operator()(const Action &action) const { return std::visit(*this, action); }
        std::string operator()(const Click &c) const
        {
            return "click[" + c.target.toStdString() + "]";
        }
        std::string operator()(const Type &t) const { return "type[" + t.text.toStdString() + "]"; }
        std::string operator()(const Paste &p) const
        {
            return "paste[" + p.text.toStdString() + "]";
        }
        std::string operator()(const Press &p) const
        {
            // The number is the enumerator's value, so "key[0]" to "key[4]" below hold only while
            // Enter, Escape, Backspace, Tab and Space keep the values 0 to 4.
            return "key[" + std::to_string(int(p.key)) + "]";
        }
    } describe;
    return std::visit(describe, line);
}

struct Case
{
    // Both views point at string literals, which outlive the test. A view made from a literal ends
    // at its first NUL.
    std::string_view line;
    std::string_view read;
};

void ExpectRead(std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        // The trace prints the line quoted and escaped, so that a trailing space or "\r" shows in
        // a failure. EXPECT_EQ lets the remaining cases run after a mismatch.
        SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
        EXPECT_EQ(Describe(ParseScriptLine(c.line)), c.read);
    }
}

TEST(ScriptLineTest, TextIsTheRestAfterTheSingleSpace)
{
    // One space parts verb and text and one final "\r" is dropped, so "type  1 2 " keeps its
    // second leading space and its trailing one. The row of three characters takes UTF-8 sequences
    // of two, three and four bytes. Tabs pass in paste, though type refuses them.
    ExpectRead({{"click 7", "click[7]"},
                {"click C", "click[C]"},
                {"click =", "click[=]"},
                {"click display", "click[display]"},
                {"type 1,5", "type[1,5]"},
                {"type", "type[]"},
                {"type ", "type[]"},
                {"type  1 2 ", "type[ 1 2 ]"},
                {"type 1,5\r", "type[1,5]"},
                {"type \xc3\xa1\xe2\x82\xac\xf0\x9f\x98\x80",
                 "type[\xc3\xa1\xe2\x82\xac\xf0\x9f\x98\x80]"},
                {"type \xef\xbb\xbf", "type[\xef\xbb\xbf]"},
                // just before DEL, and just after the C1 controls
                {"type ~\xc2\xa0", "type[~\xc2\xa0]"},
                {"paste", "paste[]"},
                {"paste \t 2,5\t", "paste[\t 2,5\t]"},
                {"paste <b>x</b>", "paste[<b>x</b>]"},
                {"key Enter", "key[0]"},
                {"key Escape", "key[1]"},
                {"key Backspace", "key[2]"},
                {"key Tab", "key[3]"},
                {"key Space", "key[4]"},
                {"restart", "restart"},
                {"restart\r", "restart"}});
}

TEST(ScriptLineTest, SkipsBlankLinesAndComments)
{
    // A leading "#" settles the matter before the bytes are held to UTF-8: \xff would make a type
    // line unreadable.
    ExpectRead({{"", "skipped"},
                {"\r", "skipped"},
                {"  \t ", "skipped"},
                {"#", "skipped"},
                {"# click 7", "skipped"},
                {"#\xff not UTF-8", "skipped"}});
}

TEST(ScriptLineTest, RejectsWhatIsNoAction)
{
    // The literal with the byte order mark is split because "c" is a hex digit and would be drawn
    // into the \xbf escape. "type 1\r\r" fails because only one "\r" is dropped and the other is a
    // control character. In the last rows \xc0\xaf is an overlong "/", \xed\xa0\x80 encodes the
    // surrogate U+D800, and \xe2\x82 is the euro sign without its last byte.
    ExpectRead({// the verb: exact, first on the line, followed by a space
                {"Click 7", "unreadable"},
                {"press 7", "unreadable"},
                {" click 7", "unreadable"},
                {"type\t1", "unreadable"},
                {"\xef\xbb\xbf"
                 "click 7",
                 "unreadable"},
                // click: a caption or display, nothing around it
                {"click", "unreadable"},
                {"click 77", "unreadable"},
                {"click  7", "unreadable"},
                {"click 7 ", "unreadable"},
                {"click Display", "unreadable"},
                // key: one of the names, exactly
                {"key", "unreadable"},
                {"key enter", "unreadable"},
                {"key Enter ", "unreadable"},
                {"key Delete", "unreadable"},
                // restart: alone
                {"restart ", "unreadable"},
                {"restart now", "unreadable"},
                // type: no control characters, C0, DEL or C1
                {"type a\tb", "unreadable"},
                {"type \x1b", "unreadable"},
                {"type \x7f", "unreadable"},
                {"type \xc2\x85", "unreadable"},
                {"type \xc2\x80", "unreadable"},
                {"type \xc2\x9f", "unreadable"},
                {"type 1\r\r", "unreadable"},
                // UTF-8: stray, overlong, surrogate, truncated
                {"type \xff", "unreadable"},
                {"paste \xc0\xaf", "unreadable"},
                {"paste \xed\xa0\x80", "unreadable"},
                {"paste \xe2\x82", "unreadable"}});
}

} // namespace
} // namespace calcscript
