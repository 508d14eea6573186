#pragma once

#include <map>
#include <string>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace CocosDenshion {

// One background music track and any number of sound effects mixed over it.
//
// Headless by default: no audio device is opened and nothing is heard, but
// every request is recorded (see getRequestLog) and the state that can be
// asked for (is the music playing?) is kept. enableDevice() opens the sound
// card through SDL2_mixer; the log is kept in both modes.
//
// File names resolve through FileUtils' search paths. A file that cannot be
// found or played gives one log line naming it; the call then does nothing.
class SimpleAudioEngine {
public:
    enum class RequestKind {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        RewindMusic,
        PlayEffect,
        StopEffect,
        PauseAllEffects,
        ResumeAllEffects,
        StopAllEffects,
    };
    // The file is the name as the game gave it (for music requests without a
    // file: the music loaded at the time, or "").
    struct Request {
        RequestKind kind;
        std::string file;
        bool loop;
    };

    static SimpleAudioEngine* getInstance();
    // Stops all sound, closes the device if one is open and forgets the
    // instance. The request log survives.
    static void end();

    // Opens the sound device. False (with a log line) when there is none;
    // the engine then stays headless.
    static bool enableDevice();
    static bool isDeviceEnabled();

    // Every request since the last clear, oldest first.
    static std::vector<Request> getRequestLog();
    static void clearRequestLog();
    static const char* requestKindName(RequestKind kind);

    void preloadBackgroundMusic(const char* filePath);
    // Replaces whatever music is loaded, playing or paused, and starts it from
    // the beginning, even when it is the same file.
    void playBackgroundMusic(const char* filePath, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();

    // 0.0 (silent) to 1.0.
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume();
    void setEffectsVolume(float volume);

    // Returns an id for stopEffect, or 0 when the file cannot be played.
    // Pitch is not supported and ignored; pan is -1 (left) to 1 (right); gain
    // scales the effects volume.
    unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void pauseEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int soundId);
    void resumeAllEffects();
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void preloadEffect(const char* filePath);
    void unloadEffect(const char* filePath);

private:
    SimpleAudioEngine() = default;
    ~SimpleAudioEngine();

    bool openDevice();
    void closeDevice();
    void releaseMusic();
    bool loadMusic(const std::string& name);
    Mix_Chunk* loadEffect(const std::string& name);
    int channelOf(unsigned int soundId);

    bool _device = false;

    std::string _musicName;  // as the game gave it
    bool _musicLoaded = false;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    bool _musicLoop = false;
    _Mix_Music* _music = nullptr;

    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;

    unsigned int _nextSoundId = 1;
    struct Playing {
        int channel;
        Mix_Chunk* chunk;
    };
    std::map<unsigned int, Playing> _effects;  // id -> where it plays (device mode)
    std::map<std::string, Mix_Chunk*> _chunks;  // full path -> decoded effect
};

}  // namespace CocosDenshion
