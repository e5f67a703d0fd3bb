/*
 * Plays the engine's voices through OpenAL, keeping one source for each voice in play and one
 * buffer for each clip. OnStart finds or makes both, OnChange reapplies the voice's settings, and
 * OnStop parks the source for a later voice. Open and OpenLoopback differ in the device and
 * context attributes they use; after that the same calls serve both, with Render pulling the sound
 * from a loopback device. OpenAlListener moves the listener with the camera. Positions and
 * directions have z negated on their way to OpenAL, for sources and listener alike.
 */
#include "platform/backend/desktop/OpenAlAudio.h"

#include <al.h>
#include <alc.h>
#include <alext.h>
#include <efx.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace platform::desktop {

namespace {
// With the inverse clamped model and OpenAL's default rolloff of 1, a spatial voice has full gain
// up to 1 unit away, a tenth at 10 units, and gets no quieter past 500.
constexpr float kMinDistance = 1.f;
constexpr float kMaxDistance = 500.f;
}  // namespace

struct OpenAlAudio::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback devices only
    struct Buffer {
        // Weak, so the cache does not keep a clip alive; once it expires, SweepBuffers may delete
        // the buffer.
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    std::unordered_map<std::uint64_t, Buffer> buffers;  // by clip id
    // A source is either here or in freeSources, never in both; OnStart and OnStop move it between
    // them.
    std::unordered_map<std::uint64_t, ALuint> playing;  // voice id -> source
    std::vector<ALuint> freeSources;

    // Returns the clip's cached buffer or uploads a new one. Sweeping happens only on a miss, so
    // the buffer of a dropped clip stays until the next new clip is uploaded.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip->id());
        if (it != buffers.end()) return it->second.id;
        SweepBuffers();
        ALuint b = 0;
        alGenBuffers(1, &b);
        const auto pcm = clip->ToInt16();
        // OpenAL refuses an empty buffer: one silent sample stands in.
        const std::int16_t silence = 0;
        const void* data = pcm.empty() ? static_cast<const void*>(&silence) : pcm.data();
        const ALsizei bytes = static_cast<ALsizei>((pcm.empty() ? 1 : pcm.size()) * sizeof(std::int16_t));
        alBufferData(b, AL_FORMAT_MONO16, data, bytes, clip->sampleRate());
        buffers[clip->id()] = {clip, b};
        return b;
    }
    // Clips nobody holds any more cannot be playing: their buffers go.
    void SweepBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }
    static void Apply(ALuint s, const AudioVoice& v) {
        alSourcef(s, AL_GAIN, v.volume);
        // OpenAL accepts only a positive pitch, so zero and negative values are raised to 0.01.
        alSourcef(s, AL_PITCH, v.pitch > 0.01f ? v.pitch : 0.01f);
        alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        if (v.spatialBlend >= 0.5f) {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            // OpenAL is right-handed: our +z forward is its -z.
            alSource3f(s, AL_POSITION, v.position.x, v.position.y, -v.position.z);
        } else {
            // A relative source at the origin sits on the listener itself, so neither the distance
            // nor the camera's direction changes how it sounds.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0, 0, 0);
        }
    }
};

namespace {
// ALSA's own handler prints every failed step of a device search ("cannot
// find card '0'", ...) straight to standard error.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaLog() {
    // OpenAL Soft loads ALSA at run time; the handler is ALSA's global
    // state, so setting it in the same library (kept loaded) silences it
    // for OpenAL too. No ALSA on the machine: nothing to silence.
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using SetHandler = int (*)(Handler);
    // The library handle is deliberately not closed on any path: the handler has to stay set in
    // the copy OpenAL uses.
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsaError);
}
}  // namespace

void OpenAlAudio::QuietOpenAlLog() {
    // OpenAL Soft's own error lines, and those of the sound system below
    // it, would repeat what our one line says.
    if (!std::getenv("ALSOFT_LOGLEVEL")) setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The static's initialiser runs once per process, however often a device is opened.
    static const bool alsaQuiet = (QuietAlsaLog(), true);
    (void)alsaQuiet;
}

bool OpenAlAudio::CreateContext(const int* extra) {
    Impl& m = *impl_;
    // The game plays a few sounds at once and uses no effects: fewer
    // voices and no auxiliary sends keep OpenAL Soft's mixing memory down.
    std::vector<ALCint> attrs{ALC_MONO_SOURCES, 32, ALC_STEREO_SOURCES, 4, ALC_MAX_AUXILIARY_SENDS, 0};
    // The extra attributes are key and value pairs ended by a 0 key. Copying stops at that 0, so
    // the list needs its own terminator below.
    for (const int* a = extra; a && *a; a += 2) attrs.insert(attrs.end(), {a[0], a[1]});
    attrs.push_back(0);
    m.context = alcCreateContext(m.device, attrs.data());
    if (!m.context || !alcMakeContextCurrent(m.context)) return false;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open() {
    QuietOpenAlLog();
    std::unique_ptr<OpenAlAudio> a(new OpenAlAudio());
    a->impl_->device = alcOpenDevice(nullptr);
    // On failure the unique_ptr destroys the half-opened object, and its destructor releases
    // whatever device or context was obtained.
    if (a->impl_->device && a->CreateContext(nullptr)) return a;
    Log::Write("no audio device, the game runs silent");
    return nullptr;
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::OpenLoopback(int sampleRate) {
    QuietOpenAlLog();
    std::unique_ptr<OpenAlAudio> a(new OpenAlAudio());
    Impl& m = *a->impl_;
    const auto open = alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")
                          ? reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"))
                          : nullptr;
    m.device = open ? open(nullptr) : nullptr;
    if (m.device) {
        // Extension functions are not linked but looked up at run time, so each pointer is checked
        // before use.
        const auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(m.device, "alcIsRenderFormatSupportedSOFT"));
        m.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(m.device, "alcRenderSamplesSOFT"));
        const int format[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                              ALC_FREQUENCY, sampleRate, 0};
        // The format is tested before the context is created, as the context attributes fix the
        // layout that Render relies on: two floats a frame.
        if (supported && m.renderSamples && supported(m.device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) &&
            a->CreateContext(format))
            return a;
    }
    Log::Write("no loopback audio device (ALC_SOFT_loopback), no sound to render");
    return nullptr;
}

void OpenAlAudio::Render(int frames, std::vector<float>& out) {
    if (!impl_->renderSamples || frames <= 0) return;
    const std::size_t at = out.size();
    // Grows the vector behind what it already holds: 256 frames add 512 floats, written from the
    // old end on.
    out.resize(at + static_cast<std::size_t>(frames) * 2);
    impl_->renderSamples(impl_->device, out.data() + at, frames);
}

OpenAlAudio::OpenAlAudio() : impl_(std::make_unique<Impl>()) {}

// The order matters: OpenAL will not delete a buffer that a source still uses, and a device cannot
// be closed while it has a context. So sources go first, then buffers, context and device.
OpenAlAudio::~OpenAlAudio() {
    Impl& m = *impl_;
    if (m.context) {
        for (auto& [voice, s] : m.playing) {
            alSourceStop(s);
            alDeleteSources(1, &s);
        }
        if (!m.freeSources.empty()) alDeleteSources(static_cast<ALsizei>(m.freeSources.size()), m.freeSources.data());
        for (auto& [clip, b] : m.buffers) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m.context);
    }
    if (m.device) alcCloseDevice(m.device);
}

// Picks a source in three steps: the one this voice id already has, which restarts it, then a
// parked one, then a new one.
void OpenAlAudio::OnStart(const AudioVoice& v, float listenerVolume) {
    if (!v.clip) return;
    Impl& m = *impl_;
    alListenerf(AL_GAIN, listenerVolume);
    auto it = m.playing.find(v.id);
    ALuint s = 0;
    if (it != m.playing.end()) {
        s = it->second;
        alSourceStop(s);
    } else if (!m.freeSources.empty()) {
        s = m.freeSources.back();
        m.freeSources.pop_back();
    } else {
        // Clears any earlier error, so that the check below reports on alGenSources alone.
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return;  // out of voices: this one stays silent
        // Set only on new sources; parked ones keep these distances when reused.
        alSourcef(s, AL_REFERENCE_DISTANCE, kMinDistance);
        alSourcef(s, AL_MAX_DISTANCE, kMaxDistance);
    }
    // The source is stopped or fresh at this point, which OpenAL requires for changing its buffer.
    alSourcei(s, AL_BUFFER, static_cast<ALint>(m.BufferFor(v.clip)));
    Impl::Apply(s, v);
    // A voice handed over mid-way (a mixer installed late) goes on from where it is.
    const float length = v.clip->length();
    // The remainder keeps the offset inside the clip: a voice at 7.5 s in a 2 s clip starts at 1.5
    // s.
    if (v.time > 0 && length > 0) alSourcef(s, AL_SEC_OFFSET, static_cast<float>(std::fmod(v.time, static_cast<double>(length))));
    alSourcePlay(s);
    m.playing[v.id] = s;
}

void OpenAlAudio::OnStop(const AudioVoice& v, bool) {
    Impl& m = *impl_;
    auto it = m.playing.find(v.id);
    // A voice that OnStart gave no source, for want of a clip or a free voice, has nothing to
    // stop.
    if (it == m.playing.end()) return;
    alSourceStop(it->second);
    // Detaches the buffer, since a parked source still holding it would keep SweepBuffers from
    // deleting it.
    alSourcei(it->second, AL_BUFFER, 0);
    m.freeSources.push_back(it->second);
    m.playing.erase(it);
}

void OpenAlAudio::OnChange(const AudioVoice& v) {
    auto it = impl_->playing.find(v.id);
    if (it != impl_->playing.end()) Impl::Apply(it->second, v);
}

void OpenAlAudio::OnListenerVolume(float volume) { alListenerf(AL_GAIN, volume); }

void OpenAlAudio::SetListenerPose(const glm::vec3& p, const glm::vec3& f, const glm::vec3& u) {
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    // OpenAL takes six floats, the forward vector and then the up vector.
    const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlListener::AfterLateUpdate(float) {
    Engine* e = Engine::Current();
    auto* audio = e ? e->FindModule<AudioSystem>() : nullptr;
    // With no mixer, or one of another type, the cast gives null and the listener stays where it
    // is.
    auto* al = audio ? dynamic_cast<OpenAlAudio*>(audio->mixer()) : nullptr;
    Camera* cam = al ? Camera::main() : nullptr;
    if (!cam) return;
    const glm::mat4 m = cam->transform().localToWorldMatrix();
    // The matrix columns are the camera's axes in world space: 3 is its position, 2 its forward
    // and 1 its up. Normalizing takes out the transform's scale.
    al->SetListenerPose(glm::vec3(m[3]), glm::normalize(glm::vec3(m[2])), glm::normalize(glm::vec3(m[1])));
}

std::size_t OpenAlAudio::sourceCount() const { return impl_->playing.size(); }
// Includes buffers whose clip has expired but which have not been swept yet.
std::size_t OpenAlAudio::bufferCount() const { return impl_->buffers.size(); }

}  // namespace platform::desktop
