/*
 * Keeps the game's key-value store as a map of text values guarded by one mutex, read lazily from
 * an XML file and written back whole. Public methods take s_mutex and call the private helpers
 * (ensureLoaded, findValue, store, flushLocked), which assume it is held. The first access reads
 * the file through readEntries, and load decides from the result whether to start empty, set the
 * file aside, or refuse all writes. Setters only mark _dirty; flushLocked serializes the map and
 * writes it through DataFolder, and flushAndTell retries once when the data folder was taken again
 * and tells the observer of tried writes outside the lock.
 */
#include "platform/UserDefault.h"

#include <sys/stat.h>

#include <tinyxml2.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "base/ccLog.h"
#include "platform/DataFolder.h"
#include "platform/DurableWrite.h"
#include "platform/FileUtils.h"

namespace cocos2d {

namespace {

const char* const kFileName = "UserDefault.xml";
const char* const kRootName = "userDefaultRoot";
const char* const kEntryName = "entry";

// Made by the first getInstance and deleted by destroyInstance; it and s_filePath are only touched
// with s_mutex held.
UserDefault* s_instance = nullptr;
std::string s_filePath;  // empty: the writable path + kFileName
std::mutex s_mutex;
// Copied under the lock in flushAndTell and called after the lock is let go, so an observer that
// calls into the store does not deadlock on s_mutex.
std::function<void(bool)> s_saveObserver;

// Runs with s_mutex held; an empty s_filePath means the default, derived again from FileUtils on
// each call.
std::string currentFilePath()
{
    if (s_filePath.empty()) {
        return FileUtils::getInstance()->getWritablePath() + kFileName;
    }
    return s_filePath;
}

// XML 1.0 cannot carry most control characters, and parsers fold "\r" into
// "\n"; such text (and anything that is not valid UTF-8) is stored as hex. So
// is element text made only of blanks, which parsers drop.
bool fitsInXml(const std::string& text, bool asElementText)
{
    // Only for element text: a blank-only key, which goes in an attribute, is not hexed for this;
    // a value of two spaces goes out as valueHex "2020".
    if (asElementText && !text.empty() && text.find_first_not_of(" \t\n") == std::string::npos) {
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            // Tab and newline pass; '\r' and the other controls below 0x20 fail, and then the
            // whole string goes out as hex.
            if (c < 0x20 && c != '\t' && c != '\n') {
                return false;
            }
            ++p;
            continue;
        }
        int extra;
        unsigned int codePoint;
        // The lead byte gives the count of continuation bytes and keeps its payload bits: 110xxxxx
        // one, 1110xxxx two, 11110xxx three; a stray continuation byte or 0xF8 and above fails.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            codePoint = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            codePoint = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            codePoint = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its extra bytes must all lie before end: with 2 bytes left, a
        // three-byte sequence (extra 2) fails.
        if (end - p <= extra) {
            return false;
        }
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (p[i] & 0x3F);
        }
        // Rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), values
        // past U+10FFFF, UTF-16 surrogates, and U+FFFE and U+FFFF.
        static const unsigned int kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < kMinimum[extra] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint == 0xFFFE || codePoint == 0xFFFF) {
            return false;
        }
        p += extra + 1;
    }
    return true;
}

std::string toHex(const std::string& bytes)
{
    // Lowercase, two digits per byte, high nibble first: byte 0x0D becomes "0d".
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0F];
    }
    return hex;
}

// Accepts either case; an odd length or a non-hex digit returns false with `bytes` partly filled,
// and readEntries then skips the entry.
bool fromHex(const char* hex, std::string& bytes)
{
    bytes.clear();
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    size_t length = std::strlen(hex);
    if (length % 2 != 0) {
        return false;
    }
    for (size_t i = 0; i < length; i += 2) {
        int high = digit(hex[i]);
        int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// A path that names a folder for the store: one given with a trailing '/',
// or a folder there, unless it bears the store's own name (then it is what
// sits in the store's place).
bool isDirectoryPath(const std::string& path)
{
    // Never called with an empty path: setFilePath tests for empty first.
    if (path.back() == '/') {
        return true;
    }
    const size_t slash = path.rfind('/');
    // The last component is compared with kFileName: "saves/UserDefault.xml" names the file even
    // when a folder stands there; with no slash the whole path is compared.
    if (path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, kFileName) == 0) {
        return false;
    }
    struct stat st;
    // Otherwise a folder only when one exists now; a path that does not exist is taken as the
    // file's own path.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

template <typename Number>
bool parseNumber(const std::string& text, Number& out)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars must use the whole text: "12abc" or " 12" fails, and the getter returns its
    // default.
    auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

template <typename Number>
std::string formatNumber(Number value)
{
    char buffer[64];
    // Without a format, to_chars gives the shortest text that reads back to the same value, so
    // parseNumber recovers it exactly; 64 chars is more than any int, float or double needs.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

UserDefault* UserDefault::getInstance()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_instance) {
        s_instance = new UserDefault();
    }
    return s_instance;
}

void UserDefault::destroyInstance()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    // Flushed through flushLocked, so the save observer is not told, and the instance is deleted
    // whatever that returns.
    if (s_instance && s_instance->_dirty) {
        s_instance->flushLocked();
    }
    delete s_instance;
    s_instance = nullptr;
}

void UserDefault::setFilePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    // Pending writes go to the old path before s_filePath changes; then the map is forgotten so
    // the next access loads from the new path.
    if (s_instance) {
        if (s_instance->_dirty) {
            s_instance->flushLocked();
        }
        s_instance->_values.clear();
        s_instance->_loaded = false;
        s_instance->_dirty = false;
    }
    if (path.empty()) {
        s_filePath.clear();
    } else if (isDirectoryPath(path)) {
        // A trailing '/' is not doubled: "saves/" and "saves" (an existing folder) both give
        // "saves/UserDefault.xml".
        s_filePath = path + (path.back() == '/' ? "" : "/") + kFileName;
    } else {
        s_filePath = path;
    }
}

std::string UserDefault::getFilePath()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return currentFilePath();
}

void UserDefault::reset()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    // The batch depth and _refusal are kept; the next load clears _refusal.
    if (s_instance) {
        s_instance->_values.clear();
        s_instance->_loaded = false;
        s_instance->_dirty = false;
    }
}

void UserDefault::ensureLoaded()
{
    // Set before load runs, so a load that finds nothing or fails is not tried again on each
    // access; only setFilePath and reset clear it.
    if (!_loaded) {
        _loaded = true;
        load(currentFilePath());
    }
}

namespace {

// Missing: no file, or a path component is no folder; Unreadable: reading failed otherwise;
// Damaged: read but no store document; Read: parsed, perhaps with entries skipped.
enum class ReadResult { Missing, Unreadable, Damaged, Read };

// The entries of the store file at `path`; skips (with a log line) entries it
// cannot decode. When the file cannot be read, `readError` says why; `text`
// is what was read.
ReadResult readEntries(const std::string& path, std::map<std::string, std::string>& values, int& readError,
                       std::string& text)
{
    // Cleared first, so every result but Read leaves the map empty.
    values.clear();
    if (!DataFolder::readFile(path, text, readError)) {
        return readError == ENOENT || readError == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    }
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLError error = doc.Parse(text.data(), text.size());
    const tinyxml2::XMLElement* root = error == tinyxml2::XML_SUCCESS ? doc.RootElement() : nullptr;
    // A parse error, or a root element of another name, counts as damaged; a file holding only the
    // declaration has no root at all.
    if (!root || std::strcmp(root->Name(), kRootName) != 0) {
        return ReadResult::Damaged;
    }
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(kEntryName); entry;
         entry = entry->NextSiblingElement(kEntryName)) {
        std::string key;
        std::string value;
        // keyHex wins over key when both are present, as valueHex does over the element text.
        if (const char* hex = entry->Attribute("keyHex")) {
            if (!fromHex(hex, key)) {
                log("UserDefault: skipping an entry with a bad key in \"%s\"", escapeForLog(path).c_str());
                continue;
            }
        } else if (const char* plain = entry->Attribute("key")) {
            key = plain;
        } else {
            log("UserDefault: skipping an entry without a key in \"%s\"", escapeForLog(path).c_str());
            continue;
        }
        if (const char* hex = entry->Attribute("valueHex")) {
            if (!fromHex(hex, value)) {
                log("UserDefault: skipping a bad value for \"%s\" in \"%s\"", escapeForLog(key).c_str(),
                    escapeForLog(path).c_str());
                continue;
            }
        } else if (const char* text = entry->GetText()) {
            value = text;
        }
        // A key that appears twice keeps the later entry's value.
        values[key] = value;
    }
    return ReadResult::Read;
}

}  // namespace

void UserDefault::load(const std::string& path)
{
    // Cleared on every load, so a new path or a reset can lift an earlier refusal.
    _refusal.clear();
    int readError = 0;
    std::string text;
    switch (readEntries(path, _values, readError, text)) {
    case ReadResult::Unreadable:
        if (DurableWrite::isForeignStateFile(readError)) {
            // No store the game wrote (a link, a FIFO, a device, a folder, a
            // huge file): out of the way, and a new store from here on.
            setAsideOrRefuse(path, "is " + DurableWrite::describeReadError(readError));
            break;
        }
        // A store the game may not read (its permissions) is the player's to
        // fix: left alone, and never written over with what it may hold.
        _refusal = "it may not be read: " + DurableWrite::describeReadError(readError);
        log("UserDefault: cannot read \"%s\" (%s); running on defaults, and nothing is saved until it can be read",
            escapeForLog(path).c_str(), DurableWrite::describeReadError(readError).c_str());
        break;
    case ReadResult::Damaged:
        if (text.empty()) {
            // Nothing to keep; the next flush replaces it.
            log("UserDefault: \"%s\" is empty, starting with an empty store", escapeForLog(path).c_str());
            break;
        }
        setAsideOrRefuse(path, "is damaged");
        break;
    case ReadResult::Missing:  // first run: nothing stored yet
    case ReadResult::Read:
        break;
    }
}

void UserDefault::setAsideOrRefuse(const std::string& path, const std::string& why)
{
    // An empty result from setAside means it could not be moved; the refusal keeps flushLocked
    // from writing over what still stands there.
    if (DataFolder::setAside(path, why).empty()) {
        _refusal = "what stands there " + why + " and cannot be set aside";
        return;
    }
    // The log said a new store is saved in its place: so it is, now (or,
    // should that fail, at the next flush).
    _dirty = true;
    // The map is empty here, since readEntries cleared it; inside a batch the write waits, with
    // _dirty set, for the flush that ends it.
    if (_batchDepth == 0 && DataFolder::writeFile(path, serialize())) {
        _dirty = false;
    }
}

std::map<std::string, std::string> UserDefault::readSaved()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    // A local map: _values, _loaded and _dirty are untouched, any result but Read gives an empty
    // map, and nothing is set aside.
    std::map<std::string, std::string> values;
    int readError = 0;
    std::string text;
    readEntries(currentFilePath(), values, readError, text);
    return values;
}

std::string UserDefault::serialize() const
{
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"utf-8\""));
    tinyxml2::XMLElement* root = doc.NewElement(kRootName);
    doc.InsertEndChild(root);
    // Entries come out in the map's key order, so the same contents always give the same text.
    for (const auto& item : _values) {
        tinyxml2::XMLElement* entry = doc.NewElement(kEntryName);
        // Keys go in an attribute, so only the character checks apply; one that fails goes out as
        // keyHex.
        if (fitsInXml(item.first, false)) {
            entry->SetAttribute("key", item.first.c_str());
        } else {
            entry->SetAttribute("keyHex", toHex(item.first).c_str());
        }
        if (fitsInXml(item.second, true)) {
            // An empty value gets no text at all; readEntries reads the missing text back as an
            // empty string.
            if (!item.second.empty()) {
                entry->SetText(item.second.c_str());
            }
        } else {
            entry->SetAttribute("valueHex", toHex(item.second).c_str());
        }
        root->InsertEndChild(entry);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the terminating zero, which is dropped; a size of 0 gives an empty string.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

bool UserDefault::findValue(const char* key, std::string& value)
{
    // A null key is never found, so each getter returns its default.
    if (!key) {
        return false;
    }
    ensureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) {
        return false;
    }
    value = it->second;
    return true;
}

void UserDefault::store(const char* key, std::string value)
{
    if (!key) {
        log("UserDefault: a value without a key is ignored");
        return;
    }
    ensureLoaded();
    // Each set marks the store dirty even when the value is unchanged, so the next flush writes
    // the file again.
    _values[key] = std::move(value);
    _dirty = true;
}

template <typename Number>
Number UserDefault::getNumberForKey(const char* key, Number defaultValue)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    std::string value;
    Number number;
    if (findValue(key, value) && parseNumber(value, number)) {
        return number;
    }
    return defaultValue;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    std::string value;
    if (findValue(key, value)) {
        // Only the exact texts setBoolForKey writes count; "1" or "True" read as the default.
        if (value == "true") return true;
        if (value == "false") return false;
    }
    return defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue)
{
    return getNumberForKey(key, defaultValue);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue)
{
    return getNumberForKey(key, defaultValue);
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue)
{
    return getNumberForKey(key, defaultValue);
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    std::string value;
    return findValue(key, value) ? value : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    store(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const char* key, int value)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    store(key, formatNumber(value));
}

void UserDefault::setFloatForKey(const char* key, float value)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    store(key, formatNumber(value));
}

void UserDefault::setDoubleForKey(const char* key, double value)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    store(key, formatNumber(value));
}

void UserDefault::setStringForKey(const char* key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    store(key, value);
}

void UserDefault::deleteValueForKey(const char* key)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!key) {
        return;
    }
    ensureLoaded();
    // Deleting a key that is not there leaves _dirty as it was, so no write follows from it.
    if (_values.erase(key) > 0) {
        _dirty = true;
    }
}

bool UserDefault::hasKey(const char* key)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    std::string value;
    return findValue(key, value);
}

bool UserDefault::flush()
{
    // A data folder gone from its path is taken again first, and the whole
    // state written there.
    DataFolder::checkPath();
    std::unique_lock<std::mutex> lock(s_mutex);
    return flushAndTell(lock);
}

bool UserDefault::saveWhole()
{
    std::unique_lock<std::mutex> lock(s_mutex);
    // Loaded first so the whole store includes what the file held; with a refusal standing, _dirty
    // is left as it was and flushLocked answers Refused, or Clean when nothing was pending.
    ensureLoaded();
    if (_refusal.empty()) {
        _dirty = true;
    }
    return flushAndTell(lock);
}

bool UserDefault::hasUnsavedChanges()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return _dirty;
}

std::string UserDefault::whyRefused()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return _refusal;
}

void UserDefault::beginBatch()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    ++_batchDepth;
}

bool UserDefault::endBatch()
{
    DataFolder::checkPath();
    std::unique_lock<std::mutex> lock(s_mutex);
    // An unmatched endBatch logs and still flushes, which at depth 0 is an ordinary flush.
    if (_batchDepth == 0) {
        log("UserDefault: a batch ended that was never begun");
    } else {
        --_batchDepth;
    }
    // While the depth is still above 0, flushLocked answers HeldBack when something is pending, so
    // an inner endBatch returns false and tells nobody.
    return flushAndTell(lock);
}

void UserDefault::setSaveObserver(std::function<void(bool saved)> observer)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_saveObserver = std::move(observer);
}

bool UserDefault::flushAndTell(std::unique_lock<std::mutex>& lock)
{
    Flush result = flushLocked();
    if (result == Flush::Failed) {
        // The write may have found the data folder gone from its path: taken
        // again now, with this store written there whole by its writer.
        lock.unlock();
        // The lock is let go around checkPath; the store may change meanwhile, and the second
        // flushLocked writes whatever it holds then.
        const bool takenAgain = DataFolder::checkPath() == DataFolder::Check::TakenAgain;
        lock.lock();
        if (takenAgain) {
            result = flushLocked();
        }
    }
    // Clean counts as saved: with nothing pending, a flush with no writes returns true.
    const bool saved = result == Flush::Clean || result == Flush::Saved;
    // Only a write that was tried is told of.
    const bool tried = result == Flush::Saved || result == Flush::Failed;
    // Copied while locked, so setSaveObserver on another thread cannot change it during the call.
    const std::function<void(bool)> observer = tried ? s_saveObserver : nullptr;
    lock.unlock();
    if (observer) {
        observer(saved);
    }
    return saved;
}

UserDefault::Flush UserDefault::flushLocked()
{
    // Loading here can itself set a damaged file aside and write a new store, leaving _dirty
    // false.
    ensureLoaded();
    if (!_dirty) {
        return Flush::Clean;
    }
    // The batch is tested before the refusal, so inside a batch a refused store answers HeldBack.
    if (_batchDepth > 0) {
        return Flush::HeldBack;
    }
    if (!_refusal.empty()) {
        return Flush::Refused;
    }
    // The whole map is written every time, not only what changed.
    if (!DataFolder::writeFile(currentFilePath(), serialize())) {
        return Flush::Failed;
    }
    _dirty = false;
    return Flush::Saved;
}

}  // namespace cocos2d
