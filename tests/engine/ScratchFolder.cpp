/*
 * Creates a unique folder under gtest's temporary folder with mkdtemp, or records a failure and a
 * nonexistent path, and removes it recursively on destruction.
 */
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

ScratchFolder::ScratchFolder()
{
    std::string pattern = ::testing::TempDir() + "zq-test-XXXXXX";
    if (::mkdtemp(&pattern[0])) {
        _path = pattern + "/";
    } else {
        ADD_FAILURE() << "cannot make a scratch folder like " << pattern;
        _path = "/nonexistent-zq-scratch/";
    }
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}
