#pragma once

#include <string>
#include <vector>

// One line of a driver script, checked and split into its parts.
struct ScriptCommand {
    enum class Kind {
        Wait,           // wait S
        Tap,            // tap X Y
        Down,           // down X Y
        Move,           // move X Y
        Up,             // up X Y
        Drag,           // drag X1 Y1 X2 Y2 [S]
        TapNode,        // tapnode TAG
        Goto,           // goto CLASS
        Shot,           // shot FILE
        Dump,           // dump [FILE]
        ExpectScene,    // expect scene NAME
        ExpectText,     // expect text TEXT
        ExpectNoText,   // expect no-text TEXT
        ExpectStore,    // expect store KEY VALUE
        ExpectAudio,    // expect audio FILE [loop|once] / expect audio pause|resume|stop
        ExpectNoAudio,  // expect no-audio
        ExpectNoStore,  // expect no-store KEY
        ExpectUrl,      // expect url URL
        ExpectPicture,  // expect picture TAG FILE
        ExpectVisible,  // expect visible TAG
        ExpectHidden,   // expect hidden TAG
        ExpectOverlay,  // expect overlay KIND
        ExpectNoOverlay,// expect no-overlay
        ExpectNoOverlap,// expect no-overlap [TEXT1|TEXT2 ...]
        ExpectNoBadBreaks, // expect no-bad-breaks
        ExpectOnScreen, // expect on-screen [TEXT ...]
        ExpectInside,   // expect inside X1 Y1 X2 Y2 [TEXT ...]
        SetStore,       // set store KEY VALUE
        Net,            // net up|down
        ShareResult,    // share-result CODE
        Native,         // native EVENT ARGS...
        AwaitHttp,      // await-http [S]
        ExpectSaved,    // expect saved KEY VALUE
        Monkey,         // monkey EVENTS [SEED]
        Disk,           // disk full|ok
        HttpReplies,    // http-replies wait|live
    };

    Kind kind = Kind::Wait;
    int line = 0;              // 1-based line in the script
    std::string source;        // the line as written
    std::vector<double> numbers;  // coordinates, seconds
    int integer = 0;           // tags, status codes; net: 1 up, 0 down; disk: the write error (0: none);
                               // http-replies: 1 wait, 0 live
    std::string name;          // class, file, key, overlay kind, event
    std::string text;          // expected text, store value; audio: "loop", "once" or empty
    std::vector<std::string> args;  // native event arguments; texts a layout check lets pass
};

class Script {
public:
    // Parses a whole script. On the first bad line returns false with
    // "<file>:<line>: <reason>: <line as written>" in `error`.
    bool parse(const std::string& text, const std::string& fileName, std::string* error);

    const std::vector<ScriptCommand>& commands() const { return _commands; }
    const std::string& fileName() const { return _fileName; }

    // A command for an error or failure message: "<file>:<line>".
    std::string where(const ScriptCommand& command) const;

private:
    std::string _fileName;
    std::vector<ScriptCommand> _commands;
};
