#pragma once

#include <string>

// A folder of a test's own under the temporary folder (TEST_TMPDIR or TMPDIR, else /tmp), removed
// with all it holds when the test is done: a test leaves nothing behind, and two test runs side by
// side (the normal and the sanitizer build) never share a file.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The path of `name` in the folder.
    std::string file(const std::string& name) const { return _path + name; }

private:
    std::string _path;  // ends with '/'
};
