/*
 * Tests the driver's script parser, which turns each line into a ScriptCommand. A command carries
 * a kind and, depending on the kind, numbers, an integer, a name, a text or extra arguments.
 * Comment and blank lines are skipped but still counted, so each command keeps its line number and
 * trimmed source for where(). Any bad line fails the whole parse, with an error that starts with
 * the file and line and quotes the line.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include "Script.h"

using Kind = ScriptCommand::Kind;

namespace {

// Wraps a single line as a script and expects exactly one command. If the parse yields none, it
// returns a default command so the caller's checks fail cleanly instead of indexing an empty list.
ScriptCommand parseOne(const std::string& line) {
    Script script;
    std::string error;
    EXPECT_TRUE(script.parse(line + "\n", "s.txt", &error)) << line << " -> " << error;
    EXPECT_EQ(script.commands().size(), 1u) << line;
    return script.commands().empty() ? ScriptCommand() : script.commands()[0];
}

}  // namespace

TEST(Script, ReadsEveryCommand) {
    struct Case {
        const char* line;
        Kind kind;
        std::vector<double> numbers;
        int integer;
        const char* name;
        const char* text;
    };
    // Worth noting in the table: drag's optional fifth number defaults to 0.3, and "net up",
    // "http-replies wait" and "disk full" map to 1, 1 and ENOSPC. Texts unescape \n and \\. Double
    // quotes keep leading and trailing blanks and allow \" inside, and everything after a store
    // key, blanks included, is its value.
    const Case cases[] = {
        {"wait 1.5", Kind::Wait, {1.5}, 0, "", ""},
        {"wait 0", Kind::Wait, {0}, 0, "", ""},
        {"tap 320 568", Kind::Tap, {320, 568}, 0, "", ""},
        {"down 1 2", Kind::Down, {1, 2}, 0, "", ""},
        {"move -3.5 4", Kind::Move, {-3.5, 4}, 0, "", ""},
        {"up 5 6", Kind::Up, {5, 6}, 0, "", ""},
        {"drag 10 20 30 40", Kind::Drag, {10, 20, 30, 40, 0.3}, 0, "", ""},
        {"drag 10 20 30 40 1", Kind::Drag, {10, 20, 30, 40, 1}, 0, "", ""},
        {"tapnode 0", Kind::TapNode, {}, 0, "", ""},
        {"tapnode -1", Kind::TapNode, {}, -1, "", ""},
        {"goto G18_01", Kind::Goto, {}, 0, "G18_01", ""},
        {"shot loading.png", Kind::Shot, {}, 0, "loading.png", ""},
        {"dump", Kind::Dump, {}, 0, "", ""},
        {"dump graph.json", Kind::Dump, {}, 0, "graph.json", ""},
        {"expect scene MenuScene", Kind::ExpectScene, {}, 0, "MenuScene", ""},
        {"expect text Loading . .", Kind::ExpectText, {}, 0, "", "Loading . ."},
        {"expect text 旋梦问答，谁敢来挑战自己的节操？", Kind::ExpectText, {}, 0, "", "旋梦问答，谁敢来挑战自己的节操？"},
        {"expect text a\\nb\\\\n", Kind::ExpectText, {}, 0, "", "a\nb\\n"},
        {"expect no-text 提示", Kind::ExpectNoText, {}, 0, "", "提示"},
        {"expect store first_time false", Kind::ExpectStore, {}, 0, "first_time", "false"},
        {"expect store notice 3|t i t l e|x", Kind::ExpectStore, {}, 0, "notice", "3|t i t l e|x"},
        {"expect text \"Loading .  \"   ", Kind::ExpectText, {}, 0, "", "Loading .  "},
        {"expect text \"  他说\\\"好\\\"\"", Kind::ExpectText, {}, 0, "", "  他说\"好\""},
        {"expect no-text \"a\\nb \"", Kind::ExpectNoText, {}, 0, "", "a\nb "},
        {"expect audio Win.mp3", Kind::ExpectAudio, {}, 0, "Win.mp3", ""},
        {"expect audio MainBg.mp3 once", Kind::ExpectAudio, {}, 0, "MainBg.mp3", "once"},
        {"expect audio MainBg.mp3 loop", Kind::ExpectAudio, {}, 0, "MainBg.mp3", "loop"},
        {"expect audio pause", Kind::ExpectAudio, {}, 0, "pause", ""},
        {"expect no-audio", Kind::ExpectNoAudio, {}, 0, "", ""},
        {"expect no-store RemoveAd_key", Kind::ExpectNoStore, {}, 0, "RemoveAd_key", ""},
        {"expect saved hp 2", Kind::ExpectSaved, {}, 0, "hp", "2"},
        {"expect url http://zivara.games.example/n?a=1&b=2", Kind::ExpectUrl, {}, 0,
         "http://zivara.games.example/n?a=1&b=2", ""},
        {"expect picture 1 jy.png", Kind::ExpectPicture, {}, 1, "jy.png", ""},
        {"expect picture 7 game name.png", Kind::ExpectPicture, {}, 7, "game name.png", ""},
        {"expect visible 401", Kind::ExpectVisible, {}, 401, "", ""},
        {"expect hidden 994", Kind::ExpectHidden, {}, 994, "", ""},
        {"expect overlay toast", Kind::ExpectOverlay, {}, 0, "toast", ""},
        {"expect no-overlay", Kind::ExpectNoOverlay, {}, 0, "", ""},
        {"expect no-overlap", Kind::ExpectNoOverlap, {}, 0, "", ""},
        {"expect no-overlap 2|、 .|WHAT", Kind::ExpectNoOverlap, {}, 0, "", ""},
        {"expect no-bad-breaks", Kind::ExpectNoBadBreaks, {}, 0, "", ""},
        {"expect on-screen", Kind::ExpectOnScreen, {}, 0, "", ""},
        {"expect inside 32 60 608 1076", Kind::ExpectInside, {32, 60, 608, 1076}, 0, "", ""},
        {"set store LeftCoins_Number 150", Kind::SetStore, {}, 0, "LeftCoins_Number", "150"},
        {"net up", Kind::Net, {}, 1, "", ""},
        {"net down", Kind::Net, {}, 0, "", ""},
        {"share-result 200", Kind::ShareResult, {}, 200, "", ""},
        {"disk full", Kind::Disk, {}, ENOSPC, "", ""},
        {"disk ok", Kind::Disk, {}, 0, "", ""},
        {"http-replies wait", Kind::HttpReplies, {}, 1, "", ""},
        {"http-replies live", Kind::HttpReplies, {}, 0, "", ""},
    };
    for (const Case& c : cases) {
        const ScriptCommand cmd = parseOne(c.line);
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        EXPECT_EQ(cmd.numbers, c.numbers) << c.line;
        // The integer is compared only for kinds that carry one; the 0 in the table is not checked
        // for the others.
        if (c.kind == Kind::TapNode || c.kind == Kind::ExpectVisible || c.kind == Kind::ExpectHidden ||
            c.kind == Kind::Net || c.kind == Kind::ShareResult || c.kind == Kind::ExpectPicture ||
            c.kind == Kind::Disk || c.kind == Kind::HttpReplies) {
            EXPECT_EQ(cmd.integer, c.integer) << c.line;
        }
        EXPECT_EQ(cmd.name, c.name) << c.line;
        EXPECT_EQ(cmd.text, c.text) << c.line;
    }
    // A native command takes its first word as the name and every later word as an argument.
    const ScriptCommand native = parseOne("native offerwall-points 30 extra");
    EXPECT_EQ(native.kind, Kind::Native);
    EXPECT_EQ(native.name, "offerwall-points");
    EXPECT_EQ(native.args, (std::vector<std::string>{"30", "extra"}));
    // Texts a layout check lets pass, line breaks written as in a text expectation.
    EXPECT_EQ(parseOne("expect on-screen 点击杯子 a\\nb").args, (std::vector<std::string>{"点击杯子", "a\nb"}));
    EXPECT_EQ(parseOne("expect inside 0 0 640 1136 X").args, std::vector<std::string>{"X"});
}

TEST(Script, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    Script script;
    std::string error;
    ASSERT_TRUE(script.parse("# a scenario\r\n\r\n   \n  # indented comment\nwait 1\r\n\ttap 1 2  \n", "x.txt", &error))
        << error;
    ASSERT_EQ(script.commands().size(), 2u);
    EXPECT_EQ(script.commands()[0].line, 5);
    EXPECT_EQ(script.commands()[1].line, 6);
    EXPECT_EQ(script.commands()[1].source, "\ttap 1 2");
    EXPECT_EQ(script.where(script.commands()[1]), "x.txt:6");
}

TEST(Script, TextExpectationsKeepInnerSpacesButNotTheLineEnd) {
    // The blanks after the keyword and the trailing blanks with the carriage return are dropped;
    // the single blanks between words stay.
    EXPECT_EQ(parseOne("expect text    Loading . . .   \r").text, "Loading . . .");
}

TEST(Script, RejectsBadLinesNamingFileLineAndText) {
    // The table covers unknown commands, missing or extra operands, non-numeric and non-finite
    // numbers, and numbers too large for a frame count, a touch, a node index or a screen
    // rectangle. It also covers rectangles given upper corner first, unterminated or
    // escaped-closing quotes, unpaired overlap lists, audio modes other than loop or once, and
    // monkey counts or seeds out of range.
    const char* bad[] = {
        "jump 1",                // unknown command
        "wait",                  // missing seconds
        "wait -1",               // negative time
        "wait 1s",               // not a number
        "wait nan",              // not a finite number
        "wait 1 2",              // too many
        "wait 1e300",            // more frames than can be counted
        "tap 3.4e38 500",        // a coordinate no touch can carry
        "down 1 -1e7",
        "drag 0 0 1e30 0",
        "drag 1 2 3 4 1e9",
        "tap 1",                 // missing y
        "tap x 2",
        "drag 1 2 3",
        "drag 1 2 3 4 0",        // no time to move in
        "drag 1 2 3 4 5 6",
        "tapnode 4.5",
        "tapnode 99999999999",
        "goto",
        "goto A B",
        "shot",
        "dump a b",
        "expect",
        "expect colour red",
        "expect scene",
        "expect text",
        "expect text    ",
        "expect store key",
        "expect saved hp",
        "expect audio",
        "expect audio a.mp3 twice",   // loop or once only
        "expect audio pause loop",    // pausing has no loop
        "expect no-audio a.mp3",
        "expect no-store",
        "expect url",
        "expect url a b",
        "expect picture 1",
        "expect picture x a.png",
        "expect text \"open",        // unterminated quote
        "expect text \"a\\\"",        // the closing quote is escaped
        "expect visible x",
        "expect hidden",
        "expect overlay",
        "expect no-overlay toast",
        "expect no-overlap 2",        // allowed overlaps come in pairs
        "expect no-overlap |2",
        "expect no-overlap 2|",
        "expect no-bad-breaks 2",
        "expect inside 0 0 640",       // a rectangle takes four numbers
        "expect inside 0 0 640 x",
        "expect inside 640 0 0 1136",  // lower left, then upper right
        "expect inside 0 0 640 1e9",
        "set store key",
        "set shelf key 1",
        "net sideways",
        "net",
        "share-result ok",
        "disk",
        "disk empty",
        "await-http 1e20",
        "http-replies",
        "http-replies later",
        "native",
        "monkey",
        "monkey 0",              // at least one event
        "monkey 2000000",
        "monkey 10 -1",          // a seed is 0 or more
        "monkey 10 1 2",
    };
    for (const char* line : bad) {
        Script script;
        std::string error;
        EXPECT_FALSE(script.parse(std::string("wait 1\n# note\n") + line + "\nwait 1\n", "bad.txt", &error)) << line;
        EXPECT_EQ(error.rfind("bad.txt:3: ", 0), 0u) << line << " -> " << error;
        const std::string tail = std::string(": ") + line;
        // The error quotes the line without its trailing blanks, so "expect text    " is looked
        // for as ": expect text".
        std::string trimmed = tail;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        EXPECT_NE(error.find(trimmed), std::string::npos) << line << " -> " << error;
    }
}

TEST(Script, EmptyScriptHasNoCommands) {
    Script script;
    std::string error;
    // Empty input is a valid script with no commands.
    EXPECT_TRUE(script.parse("", "empty.txt", &error));
    EXPECT_TRUE(script.commands().empty());
}
