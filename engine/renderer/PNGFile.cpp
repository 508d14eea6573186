/*
 * Encodes a surface to PNG through an SDL stream whose callbacks write into a std::string, then
 * writes that string to disk in one call. The Buffer lives on savePNGFile's stack, and the stream
 * reaches it through hidden.unknown.data1. The callbacks keep one position, `at`, that is shared
 * by seek, read and write.
 */
#include "renderer/PNGFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "platform/FileUtils.h"

namespace cocos2d {

namespace {

// An SDL stream over a growing buffer in memory, which the encoder writes into.
struct Buffer {
    std::string bytes;
    // The stream position; it may be past the end of `bytes`.
    size_t at = 0;
};

Buffer* bufferOf(SDL_RWops* stream)
{
    return static_cast<Buffer*>(stream->hidden.unknown.data1);
}

Sint64 SDLCALL bufferSize(SDL_RWops* stream)
{
    return static_cast<Sint64>(bufferOf(stream)->bytes.size());
}

Sint64 SDLCALL bufferSeek(SDL_RWops* stream, Sint64 offset, int whence)
{
    Buffer* buffer = bufferOf(stream);
    Sint64 base = 0;
    switch (whence) {
    case RW_SEEK_SET:
        break;
    case RW_SEEK_CUR:
        base = static_cast<Sint64>(buffer->at);
        break;
    case RW_SEEK_END:
        base = static_cast<Sint64>(buffer->bytes.size());
        break;
    // SDL_SetError returns -1, which the stream reports as a failed seek.
    default:
        return SDL_SetError("bad seek");
    }
    // For example, with the position at 40, seeking -50 from the current position would reach -10
    // and is refused. Seeking past the end is allowed.
    if (base + offset < 0) {
        return SDL_SetError("seek before the start");
    }
    buffer->at = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(buffer->at);
}

size_t SDLCALL bufferRead(SDL_RWops* stream, void* to, size_t size, size_t count)
{
    Buffer* buffer = bufferOf(stream);
    if (size == 0 || buffer->at >= buffer->bytes.size()) {
        return 0;
    }
    // Only whole objects are read. With 10 bytes left, a size of 4 and a count of 5, this reads 2
    // objects, 8 bytes.
    const size_t whole = std::min(count, (buffer->bytes.size() - buffer->at) / size);
    std::memcpy(to, buffer->bytes.data() + buffer->at, whole * size);
    buffer->at += whole * size;
    return whole;
}

size_t SDLCALL bufferWrite(SDL_RWops* stream, const void* from, size_t size, size_t count)
{
    Buffer* buffer = bufferOf(stream);
    // This rejects a size * count that would overflow size_t.
    if (size == 0 || count > SIZE_MAX / size) {
        return 0;
    }
    const size_t length = size * count;
    try {
        // A write after a seek past the end grows the string, and resize fills the gap with zero
        // bytes.
        if (buffer->bytes.size() < buffer->at + length) {
            buffer->bytes.resize(buffer->at + length);
        }
    } catch (const std::bad_alloc&) {
        SDL_OutOfMemory();
        // A return of 0 reports the failure to the encoder, with SDL's error set.
        return 0;
    }
    std::memcpy(&buffer->bytes[buffer->at], from, length);
    buffer->at += length;
    return count;
}

int SDLCALL bufferClose(SDL_RWops* stream)
{
    // Only the stream struct is freed. The Buffer belongs to the caller.
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

bool savePNGFile(SDL_Surface* surface, const std::string& path, std::string& why)
{
    Buffer buffer;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        why = SDL_GetError();
        return false;
    }
    stream->size = bufferSize;
    stream->seek = bufferSeek;
    stream->read = bufferRead;
    stream->write = bufferWrite;
    stream->close = bufferClose;
    stream->hidden.unknown.data1 = &buffer;
    // Passing 1 has the encoder close the stream itself, which runs bufferClose.
    if (IMG_SavePNG_RW(surface, stream, 1) != 0) {
        why = IMG_GetError();
        return false;
    }
    // An empty result is refused so that no empty file is written.
    if (buffer.bytes.empty()) {
        why = "the encoder wrote nothing";
        return false;
    }
    if (!FileUtils::writeFileWhole(path, buffer.bytes)) {
        // The reason given is errno's text as it stands after the write.
        why = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace cocos2d
