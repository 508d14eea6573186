/*
 * Wraps SDL2_mixer in one process-wide engine that also works without a device. The music and
 * effect requests other than single-effect pause and resume are appended to a static log first,
 * then the music flags are updated, and the mixer is touched only while _device is set; a device
 * opened later starts music already marked playing. Effects are decoded once per full path into
 * _chunks and played on free mixer channels; each play returns an id that _effects maps to its
 * channel and chunk, which channelOf checks against what the channel plays now. closeDevice frees
 * everything held in the mixer.
 */
#include "audio/SimpleAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>

#include "base/ccLog.h"
#include "platform/FileUtils.h"

using cocos2d::FileUtils;
using cocos2d::escapeForLog;
using cocos2d::log;

namespace CocosDenshion {

namespace {

// Built by getInstance on first use and deleted by end; the request log is a separate
// function-local static, so it outlives end.
SimpleAudioEngine* s_instance = nullptr;

std::vector<SimpleAudioEngine::Request>& requestLog()
{
    static std::vector<SimpleAudioEngine::Request> entries;
    return entries;
}

void record(SimpleAudioEngine::RequestKind kind, const std::string& file, bool loop)
{
    requestLog().push_back({kind, file, loop});
}

// The full path of a sound the game names, or "" after one log line.
std::string soundPath(const char* name)
{
    // Null and empty names both give one log line and "", which every caller treats as cannot
    // play.
    if (!name || !*name) {
        log("SimpleAudioEngine: a sound without a file name was asked for");
        return std::string();
    }
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(name)) {
        log("SimpleAudioEngine: sound file not found: \"%s\"", escapeForLog(name).c_str());
        return std::string();
    }
    return files->fullPathForFilename(name);
}

int mixerVolume(float volume)
{
    // Example: 0.5 times MIX_MAX_VOLUME 128 is 64, plus 0.5 truncates to 64; the +0.5 rounds to
    // nearest, and clamping first keeps the result within 0 to 128.
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

float clampVolume(float volume)
{
    return std::clamp(volume, 0.0f, 1.0f);
}

// ALSA's library, which SDL loads for its ALSA output, writes a dozen "ALSA lib ..." lines of its
// own to the terminal when no sound card answers; SDL reports the same failure in one message.
extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

using AlsaMessageHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaMessageHandler = int (*)(AlsaMessageHandler);

// Mutes ALSA's messages while the device is being opened (null handler: they are printed again).
// The library is loaded here first and stays loaded, so SDL opens this same copy.
void muteAlsaMessages(bool mute)
{
    // Looked up once; if the library or the symbol is absent, setHandler stays null and muting
    // does nothing.
    static SetAlsaMessageHandler setHandler = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        return alsa ? reinterpret_cast<SetAlsaMessageHandler>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
    }();
    if (setHandler) {
        setHandler(mute ? &ignoreAlsaMessage : nullptr);
    }
}

// Opens the mixer on the sound card; "" or the reason there is none.
std::string openMixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return SDL_GetError();
    }
    // A missing MP3 decoder is only logged; the mixer still opens for the other formats.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("SimpleAudioEngine: MP3 decoding unavailable (%s)", Mix_GetError());
    }
    // 44100 Hz, the default sample format, 2 output channels and a 2048-sample buffer.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        std::string reason = Mix_GetError();
        // Undoes the earlier init steps, so a later openDevice starts again from nothing.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // An empty error text is replaced, since the caller reads an empty string as success.
        return reason.empty() ? "unknown error" : reason;
    }
    return std::string();
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    if (!s_instance) {
        s_instance = new SimpleAudioEngine();
    }
    return s_instance;
}

void SimpleAudioEngine::end()
{
    // The destructor closes the device; the next getInstance builds a fresh engine with full
    // volumes and no music.
    delete s_instance;
    s_instance = nullptr;
}

SimpleAudioEngine::~SimpleAudioEngine()
{
    closeDevice();
}

bool SimpleAudioEngine::enableDevice()
{
    return getInstance()->openDevice();
}

bool SimpleAudioEngine::isDeviceEnabled()
{
    // Does not create the instance, so asking before any getInstance reports false.
    return s_instance && s_instance->_device;
}

std::vector<SimpleAudioEngine::Request> SimpleAudioEngine::getRequestLog()
{
    // Returns a copy; later requests do not change it.
    return requestLog();
}

void SimpleAudioEngine::clearRequestLog()
{
    requestLog().clear();
}

const char* SimpleAudioEngine::requestKindName(RequestKind kind)
{
    switch (kind) {
    case RequestKind::PlayMusic: return "play-music";
    case RequestKind::StopMusic: return "stop-music";
    case RequestKind::PauseMusic: return "pause-music";
    case RequestKind::ResumeMusic: return "resume-music";
    case RequestKind::RewindMusic: return "rewind-music";
    case RequestKind::PlayEffect: return "play-effect";
    case RequestKind::StopEffect: return "stop-effect";
    case RequestKind::PauseAllEffects: return "pause-all-effects";
    case RequestKind::ResumeAllEffects: return "resume-all-effects";
    case RequestKind::StopAllEffects: return "stop-all-effects";
    }
    return "?";
}

bool SimpleAudioEngine::openDevice()
{
    if (_device) {
        return true;
    }
    // Muting covers only the open, so ALSA messages after it are printed as usual.
    muteAlsaMessages(true);
    const std::string failure = openMixer();
    muteAlsaMessages(false);
    if (!failure.empty()) {
        log("SimpleAudioEngine: no audio device (%s); playing silently", failure.c_str());
        return false;
    }
    // 32 channels: at most 32 effects sound at once, and a play with every channel busy fails in
    // playEffect.
    Mix_AllocateChannels(32);
    // Applies a volume set while headless.
    Mix_VolumeMusic(mixerVolume(_musicVolume));
    _device = true;

    // Music asked for before the device was there starts now.
    if (_musicLoaded && _musicPlaying && !_musicPaused && loadMusic(_musicName)) {
        Mix_PlayMusic(_music, _musicLoop ? -1 : 1);
    }
    return true;
}

void SimpleAudioEngine::closeDevice()
{
    if (!_device) {
        return;
    }
    // Channels and music are halted before their data is freed and the mixer is closed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    releaseMusic();
    for (auto& item : _chunks) {
        Mix_FreeChunk(item.second);
    }
    _chunks.clear();
    // Old ids then find no entry after a reopen, so pausing or stopping them does nothing.
    _effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Music flags, name and volumes are kept, so a later openDevice can restart the track.
    _device = false;
}

void SimpleAudioEngine::releaseMusic()
{
    if (_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(_music);
        _music = nullptr;
    }
}

bool SimpleAudioEngine::loadMusic(const std::string& name)
{
    // The previous track is halted and freed first, even when the new name then fails to resolve.
    releaseMusic();
    std::string path = soundPath(name.c_str());
    if (path.empty()) {
        return false;
    }
    // Headless the file only has to exist; true lets the flags follow the request.
    if (!_device) {
        return true;
    }
    _music = Mix_LoadMUS(path.c_str());
    if (!_music) {
        log("SimpleAudioEngine: cannot play \"%s\": %s", escapeForLog(name).c_str(),
            escapeForLog(Mix_GetError()).c_str());
        return false;
    }
    return true;
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath)
{
    std::string name = filePath ? filePath : "";
    // Skips reloading when the same name is already loaded and either decoded or headless;
    // otherwise the playing state is reset.
    if (_musicLoaded && name == _musicName && (_music || !_device)) {
        return;
    }
    _musicPlaying = false;
    _musicPaused = false;
    _musicLoaded = loadMusic(name);
    _musicName = _musicLoaded ? name : std::string();
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop)
{
    std::string name = filePath ? filePath : "";
    // Recorded before any check, so failed requests still show in the log.
    record(RequestKind::PlayMusic, name, loop);
    _musicPlaying = false;
    _musicPaused = false;
    _musicLoop = loop;
    _musicLoaded = loadMusic(name);
    // A failed load clears the name, so later stop, pause and rewind requests log "".
    _musicName = _musicLoaded ? name : std::string();
    if (!_musicLoaded) {
        return;
    }
    // Headless skips the mixer and counts as playing; loop -1 repeats without end, 1 plays once.
    if (_device && Mix_PlayMusic(_music, loop ? -1 : 1) != 0) {
        log("SimpleAudioEngine: cannot play \"%s\": %s", escapeForLog(name).c_str(),
            escapeForLog(Mix_GetError()).c_str());
        return;
    }
    _musicPlaying = true;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData)
{
    record(RequestKind::StopMusic, _musicName, false);
    _musicPlaying = false;
    _musicPaused = false;
    if (_device) {
        Mix_HaltMusic();
    }
    // Without releaseData the track stays loaded, so willPlayBackgroundMusic stays true and rewind
    // can restart it.
    if (releaseData) {
        releaseMusic();
        _musicLoaded = false;
        _musicName.clear();
    }
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    record(RequestKind::PauseMusic, _musicName, false);
    // Pausing stopped music does nothing, so a resume cannot start it.
    if (!_musicPlaying) {
        return;
    }
    _musicPaused = true;
    if (_device) {
        Mix_PauseMusic();
    }
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    record(RequestKind::ResumeMusic, _musicName, false);
    // Resume only undoes an earlier pause.
    if (!_musicPlaying || !_musicPaused) {
        return;
    }
    _musicPaused = false;
    if (_device) {
        Mix_ResumeMusic();
    }
}

void SimpleAudioEngine::rewindBackgroundMusic()
{
    record(RequestKind::RewindMusic, _musicName, false);
    // Restarts a loaded track from its beginning, even when stopped, and clears any pause.
    if (!_musicLoaded) {
        return;
    }
    if (_device && _music) {
        if (Mix_PlayMusic(_music, _musicLoop ? -1 : 1) != 0) {
            log("SimpleAudioEngine: cannot play \"%s\": %s", escapeForLog(_musicName).c_str(),
                escapeForLog(Mix_GetError()).c_str());
            _musicPlaying = false;
            return;
        }
    }
    _musicPlaying = true;
    _musicPaused = false;
}

bool SimpleAudioEngine::willPlayBackgroundMusic()
{
    return _musicLoaded;
}

bool SimpleAudioEngine::isBackgroundMusicPlaying()
{
    // Headless a non-looping track never ends, so it counts as playing until stopped or paused.
    if (_device) {
        // A track played once ends by itself.
        return _musicPlaying && !_musicPaused && Mix_PlayingMusic() != 0;
    }
    return _musicPlaying && !_musicPaused;
}

float SimpleAudioEngine::getBackgroundMusicVolume()
{
    return _musicVolume;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    // Clamped and stored even headless; openDevice applies it.
    _musicVolume = clampVolume(volume);
    if (_device) {
        Mix_VolumeMusic(mixerVolume(_musicVolume));
    }
}

float SimpleAudioEngine::getEffectsVolume()
{
    return _effectsVolume;
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    _effectsVolume = clampVolume(volume);
    if (_device) {
        // Per-effect gain is not remembered; the new volume applies evenly.
        Mix_Volume(-1, mixerVolume(_effectsVolume));
    }
}

Mix_Chunk* SimpleAudioEngine::loadEffect(const std::string& name)
{
    // Headless returns null after the file check, so preloadEffect still logs a missing file.
    std::string path = soundPath(name.c_str());
    if (path.empty() || !_device) {
        return nullptr;
    }
    // Keyed by full path: two names resolving to one file share one chunk.
    auto cached = _chunks.find(path);
    if (cached != _chunks.end()) {
        return cached->second;
    }
    // The stream is closed here rather than by the mixer, whose failure path
    // for undecodable files forgets to.
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (!stream) {
        log("SimpleAudioEngine: cannot open \"%s\": %s", escapeForLog(name).c_str(),
            escapeForLog(SDL_GetError()).c_str());
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    if (!chunk) {
        log("SimpleAudioEngine: cannot play \"%s\": %s", escapeForLog(name).c_str(),
            escapeForLog(Mix_GetError()).c_str());
        return nullptr;
    }
    // The chunk stays in _chunks until unloadEffect or closeDevice frees it.
    _chunks.emplace(path, chunk);
    return chunk;
}

int SimpleAudioEngine::channelOf(unsigned int soundId)
{
    auto it = _effects.find(soundId);
    if (it == _effects.end()) {
        return -1;
    }
    // Channels are reused: the id is stale once its channel plays something else.
    int channel = it->second.channel;
    if (Mix_Playing(channel) == 0 || Mix_GetChunk(channel) != it->second.chunk) {
        // Stale entries are erased on lookup, so later calls with the same id return at once.
        _effects.erase(it);
        return -1;
    }
    return channel;
}

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float /*pitch*/, float pan, float gain)
{
    std::string name = filePath ? filePath : "";
    record(RequestKind::PlayEffect, name, loop);
    if (!_device) {
        // Headless ids are non-zero and unique for files that exist, as in device mode, but
        // nothing goes into _effects.
        return soundPath(name.c_str()).empty() ? 0 : _nextSoundId++;
    }
    Mix_Chunk* chunk = loadEffect(name);
    if (!chunk) {
        return 0;
    }
    // Drops entries whose channel has finished or moved on, so _effects does not grow with every
    // play.
    for (auto it = _effects.begin(); it != _effects.end();) {
        int channel = it->second.channel;
        if (Mix_Playing(channel) == 0 || Mix_GetChunk(channel) != it->second.chunk) {
            it = _effects.erase(it);
        } else {
            ++it;
        }
    }
    // Channel -1 takes the first free channel; loops -1 repeats without end, 0 plays once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        log("SimpleAudioEngine: cannot play \"%s\": %s", escapeForLog(name).c_str(),
            escapeForLog(Mix_GetError()).c_str());
        return 0;
    }
    // Example: effects volume 0.8 and gain 0.5 give 0.4, mixer volume 51; a product above 1 clamps
    // to 128.
    Mix_Volume(channel, mixerVolume(_effectsVolume * gain));
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Example: pan 0.5 gives left 127, right 255; pan -1 gives left 255, right 0; pan 0 keeps both
    // at 255.
    auto left = static_cast<Uint8>(255.0f * (pan > 0.0f ? 1.0f - pan : 1.0f));
    auto right = static_cast<Uint8>(255.0f * (pan < 0.0f ? 1.0f + pan : 1.0f));
    Mix_SetPanning(channel, left, right);
    unsigned int soundId = _nextSoundId++;
    _effects[soundId] = Playing{channel, chunk};
    return soundId;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId)
{
    // Not recorded in the request log, unlike pauseAllEffects; resumeEffect is the same.
    if (_device) {
        int channel = channelOf(soundId);
        if (channel >= 0) {
            Mix_Pause(channel);
        }
    }
}

void SimpleAudioEngine::pauseAllEffects()
{
    record(RequestKind::PauseAllEffects, std::string(), false);
    if (_device) {
        Mix_Pause(-1);
    }
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId)
{
    if (_device) {
        int channel = channelOf(soundId);
        if (channel >= 0) {
            Mix_Resume(channel);
        }
    }
}

void SimpleAudioEngine::resumeAllEffects()
{
    record(RequestKind::ResumeAllEffects, std::string(), false);
    if (_device) {
        Mix_Resume(-1);
    }
}

void SimpleAudioEngine::stopEffect(unsigned int soundId)
{
    record(RequestKind::StopEffect, std::string(), false);
    if (_device) {
        int channel = channelOf(soundId);
        if (channel >= 0) {
            Mix_HaltChannel(channel);
        }
        // Also erases an id channelOf kept; erasing an absent key does nothing.
        _effects.erase(soundId);
    }
}

void SimpleAudioEngine::stopAllEffects()
{
    record(RequestKind::StopAllEffects, std::string(), false);
    if (_device) {
        Mix_HaltChannel(-1);
        _effects.clear();
    }
}

void SimpleAudioEngine::preloadEffect(const char* filePath)
{
    // Null becomes "", which soundPath logs as a missing name.
    loadEffect(filePath ? filePath : "");
}

void SimpleAudioEngine::unloadEffect(const char* filePath)
{
    if (!_device || !filePath) {
        return;
    }
    // Resolves like soundPath but without log lines; an unknown file yields "", which is never a
    // key.
    std::string path = FileUtils::getInstance()->isFileExist(filePath)
                           ? FileUtils::getInstance()->fullPathForFilename(filePath)
                           : std::string();
    auto it = _chunks.find(path);
    if (it == _chunks.end()) {
        return;
    }
    // Mix_AllocateChannels(-1) reads the count without changing it; every channel still playing
    // the chunk is halted before it is freed.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_GetChunk(channel) == it->second) {
            Mix_HaltChannel(channel);
        }
    }
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
}

}  // namespace CocosDenshion
