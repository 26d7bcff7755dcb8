/*
 * Plays clips through SDL_mixer by tying each voice id to one of a fixed set of channels. Start
 * decodes the clip or reuses its cached chunk, takes a free channel and records the pairing both
 * ways. Later calls go through ChannelOf, which answers -1 for a voice that has ended or lost its
 * channel, so a stale id touches no channel. Voices share ownership of their clips while the cache
 * holds them weakly; Update drops ended voices and then frees the chunks whose clips are gone.
 */
#include "engine/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
// Set once the device opens and cleared by ~Device; while it is true, Open refuses a second mixer.
bool g_open = false;

// Clamps, scales to MIX_MAX_VOLUME (128) and rounds: 0.3 gives 38.4 and so 38, and 1.5 gives 128.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

struct MixerBackend::Device {
    struct Voice {
        int channel;
        // Holds the clip, and so its decoded chunk, while the voice plays.
        std::shared_ptr<const AudioClip> clip;
    };
    // The weak pointer tells whether the clip that produced the chunk still lives, which the raw
    // address used as map key cannot.
    struct Decoded {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk;
    };
    std::string driver;
    std::map<VoiceId, Voice> voices;
    // The latest voice started on each channel; 0 means none yet, since ids begin at 1.
    std::vector<VoiceId> channelOwner = std::vector<VoiceId>(kChannels, 0);
    std::map<const AudioClip*, Decoded> decoded;
    VoiceId nextVoice = 1;

    // Channels are halted before their chunks are freed, because a playing channel reads its
    // chunk; the mixer closes after both.
    ~Device() {
        Mix_HaltChannel(-1);
        for (auto& [key, entry] : decoded) Mix_FreeChunk(entry.chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_open = false;
    }

    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = decoded.find(clip.get());
        if (it != decoded.end() && !it->second.clip.expired()) return it->second.chunk;
        if (it != decoded.end()) {  // another clip at the same address: the old one has gone
            Mix_FreeChunk(it->second.chunk);
            decoded.erase(it);
        }
        const auto& bytes = clip->EncodedBytes();
        // The final 1 makes SDL_mixer close the reader itself. A failure is not cached, so the
        // next Start with this clip tries and logs again.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) {
            Log::Error("sound '" + clip->Name() + "' cannot be played: " + Mix_GetError());
            return nullptr;
        }
        decoded[clip.get()] = Decoded{clip, chunk};
        return chunk;
    }

    // Chunks of clips nobody holds any more; no voice plays them, since voices hold their clips.
    void ForgetGoneClips() {
        for (auto it = decoded.begin(); it != decoded.end();) {
            if (it->second.clip.expired()) {
                Mix_FreeChunk(it->second.chunk);
                it = decoded.erase(it);
            } else {
                ++it;
            }
        }
    }
};

std::unique_ptr<MixerBackend> MixerBackend::Open() {
    if (g_open) {
        Log::Warning("the sound mixer is already open; a second one cannot be");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        Log::Warning(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("Ogg Vorbis sounds will not play: ") + Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        Log::Warning(std::string("no audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    g_open = true;
    auto device = std::make_unique<Device>();
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver = driver ? driver : "?";
    Log::Info("sound through SDL_mixer on the '" + device->driver + "' driver");
    return std::unique_ptr<MixerBackend>(new MixerBackend(std::move(device)));
}

MixerBackend::MixerBackend(std::unique_ptr<Device> device) : _device(std::move(device)) {}

// Defaulted here, where Device is complete; the header only declares it, and unique_ptr cannot
// delete an incomplete type.
MixerBackend::~MixerBackend() = default;

std::string MixerBackend::Name() const { return "SDL_mixer (" + _device->driver + ")"; }

// Mix_Playing also counts a paused channel, so pausing does not end a voice.
int MixerBackend::ChannelOf(VoiceId voice) const {
    auto it = _device->voices.find(voice);
    if (it == _device->voices.end()) return -1;
    int channel = it->second.channel;
    // A channel that finished may already carry a newer voice.
    return _device->channelOwner[channel] == voice && Mix_Playing(channel) ? channel : -1;
}

VoiceId MixerBackend::Start(const VoiceStart& start) {
    if (!start.clip) return 0;
    Mix_Chunk* chunk = _device->ChunkFor(start.clip);
    if (!chunk) return 0;
    // The volume goes on the free channel first, so not one buffer is heard at the old volume.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= kChannels) {
        Log::Warning("sound '" + start.clip->Name() + "' for '" + start.player + "' not played: all " +
                     std::to_string(kChannels) + " channels are busy");
        return 0;
    }
    Mix_Volume(channel, MixerVolume(start.volume));
    // -1 repeats for ever and 0 plays once; a layered voice plays once even when loop is set.
    if (Mix_PlayChannel(channel, chunk, start.loop && !start.layered ? -1 : 0) < 0) {
        Log::Warning("sound '" + start.clip->Name() + "' for '" + start.player + "' not played: " + Mix_GetError());
        return 0;
    }
    VoiceId id = _device->nextVoice++;
    // The ended voice last on this channel may still be listed until Update; dropping it releases
    // its clip now. Owner 0 matches nothing.
    _device->voices.erase(_device->channelOwner[channel]);
    _device->channelOwner[channel] = id;
    _device->voices[id] = Device::Voice{channel, start.clip};
    return id;
}

// Halts before erasing, because ChannelOf needs the voice's entry to find the channel.
void MixerBackend::Stop(VoiceId voice) {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
    _device->voices.erase(voice);
}

void MixerBackend::Pause(VoiceId voice) {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Pause(channel);
}

void MixerBackend::Resume(VoiceId voice) {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Resume(channel);
}

void MixerBackend::SetVolume(VoiceId voice, float volume) {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

bool MixerBackend::IsAlive(VoiceId voice) const { return ChannelOf(voice) >= 0; }

void MixerBackend::Update(uint64_t, float) {
    // The mixer keeps its own time; here ended voices let go of their clips.
    for (auto it = _device->voices.begin(); it != _device->voices.end();)
        it = ChannelOf(it->first) < 0 ? _device->voices.erase(it) : std::next(it);
    // After the loop, so the chunk of a clip last held by a voice just dropped is freed in the
    // same update.
    _device->ForgetGoneClips();
}

}  // namespace engine
