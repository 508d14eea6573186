/*
 * Implements parseJson by driving a rapidjson Reader in iterative mode through a handler that
 * forwards every event into the target Document and counts nesting depth. Once the depth reaches
 * the limit, the handler refuses the next array or object start, which stops the reader with an
 * error. After a successful parse, the text is accepted only if the reader consumed all `length`
 * bytes. On any failure the document is reset to null and a short error text is built.
 */
#include "base/JsonParse.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/reader.h>

namespace cocos2d {

namespace {

// Passes the reader's events on to the document, counting open arrays and
// objects; stops the reader once they nest deeper than allowed.
class DepthBoundHandler {
public:
    // Holds a reference to doc, so the handler must not outlive it.
    DepthBoundHandler(rapidjson::Document& doc, unsigned maxDepth) : m_doc(doc), m_maxDepth(maxDepth) {}

    bool Null() { return m_doc.Null(); }
    bool Bool(bool b) { return m_doc.Bool(b); }
    bool Int(int i) { return m_doc.Int(i); }
    bool Uint(unsigned u) { return m_doc.Uint(u); }
    bool Int64(int64_t i) { return m_doc.Int64(i); }
    bool Uint64(uint64_t u) { return m_doc.Uint64(u); }
    bool Double(double d) { return m_doc.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return m_doc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return m_doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return m_doc.Key(s, n, copy); }
    bool StartObject() { return open() && m_doc.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        // No underflow check is needed: once a handler call returns false the reader stops, so an
        // End event only follows a Start that succeeded.
        --m_depth;
        return m_doc.EndObject(members);
    }
    bool StartArray() { return open() && m_doc.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --m_depth;
        return m_doc.EndArray(elements);
    }

    bool tooDeep() const { return m_tooDeep; }

private:
    bool open() {
        // With maxDepth 2, [[1]] opens depths 1 and 2 and passes, while [[[1]]] is refused at the
        // third open. With maxDepth 0, any array or object is refused, but a bare scalar is still
        // accepted.
        if (m_depth >= m_maxDepth) {
            // Records the cause, because the reader only reports that the handler stopped it.
            m_tooDeep = true;
            return false;
        }
        ++m_depth;
        return true;
    }

    rapidjson::Document& m_doc;
    const unsigned m_maxDepth;
    unsigned m_depth = 0;
    bool m_tooDeep = false;
};

}  // namespace

bool parseJson(const char* text, std::size_t length, unsigned maxDepth, rapidjson::Document* doc,
               std::string* error) {
    // The scratch document lets a caller pass a null doc just to validate text.
    rapidjson::Document scratch;
    rapidjson::Document& target = doc ? *doc : scratch;
    // Clears earlier content so that every failure path leaves null.
    target.SetNull();

    rapidjson::MemoryStream bytes(text, length);
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
    rapidjson::Reader reader;
    rapidjson::ParseResult result;
    DepthBoundHandler handler(target, maxDepth);
    // Populate calls run with the document itself and, only when run returns true, takes the value
    // built on that document's stack as its root. This is why the handler must write into the same
    // target.
    auto run = [&](rapidjson::Document& d) {
        (void)d;  // the handler already writes into it
        // Iterative parsing uses no recursion, so deep input cannot exhaust the call stack.
        result = reader.Parse<rapidjson::kParseIterativeFlag>(in, handler);
        return !result.IsError();
    };
    target.Populate(run);
    // The reader takes a NUL byte for the end of the text; anything after one
    // is not JSON either.
    if (!result.IsError() && in.Tell() < length) {
        // For example, "1\0x" with length 3 parses "1", stops at offset 1 and is reported as a
        // non-singular root.
        result.Set(rapidjson::kParseErrorDocumentRootNotSingular, in.Tell());
    }
    if (!result.IsError()) return true;

    // Discards a value that had already been built before the trailing-byte check failed.
    target.SetNull();
    if (error) {
        // Checked first, because for a refused nesting the reader's own error code says only that
        // parsing was terminated.
        if (handler.tooDeep()) {
            *error = "nests deeper than " + std::to_string(maxDepth) + " levels";
        } else {
            *error = std::string("is not JSON: ") + rapidjson::GetParseError_En(result.Code()) + " at offset " +
                     std::to_string(result.Offset());
        }
    }
    return false;
}

// Passes size() so that embedded NUL bytes count toward the length and the trailing check sees
// them.
bool parseJson(const std::string& text, unsigned maxDepth, rapidjson::Document* doc, std::string* error) {
    return parseJson(text.data(), text.size(), maxDepth, doc, error);
}

}  // namespace cocos2d
