#include "engine/video/detail/MpvSession.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <clocale>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
namespace {

/// A string property of the core, or nullopt when it is unavailable.
std::optional<std::string> StringProperty(mpv_handle* mpv, const char* name) {
    char* value = mpv_get_property_string(mpv, name);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string result(value);
    mpv_free(value);
    return result;
}

/// Whether the file has a track of this type ("video", "audio"), selected or not.
bool HasTrack(mpv_handle* mpv, std::string_view type) {
    int64_t count = 0;
    if (mpv_get_property(mpv, "track-list/count", MPV_FORMAT_INT64, &count) < 0) {
        return false;
    }
    for (int64_t i = 0; i < count; ++i) {
        const std::string name = "track-list/" + std::to_string(i) + "/type";
        if (StringProperty(mpv, name.c_str()) == type) {
            return true;
        }
    }
    return false;
}

enum ObservedProperty : uint64_t { kTimePos = 1, kEofReached };

} // namespace

std::unique_ptr<MpvSession> MpvSession::Open(const std::string& path, const Settings& settings,
                                             std::string& error) {
    std::unique_ptr<MpvSession> session(new MpvSession());
    session->mPath = path;
    session->mSettings = settings;
    session->mMpv = mpv_create();
    if (session->mMpv == nullptr) {
        // mpv refuses to start under a number format other than C's (a toolkit that set the user's locale).
        const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
        error = std::string("mpv cannot be started") +
                (numeric != nullptr && std::strcmp(numeric, "C") != 0
                     ? std::string(" under the number format ") + numeric + "; it needs LC_NUMERIC=C"
                     : "");
        return nullptr;
    }
    mpv_handle* mpv = session->mMpv;
    const bool output = settings.pictures || settings.sound;
    std::vector<std::pair<const char*, const char*>> options = {
        {"vo", settings.pictures ? "libmpv" : "null"},
        {"pause", settings.paused ? "yes" : "no"},
        {"mute", settings.muted ? "yes" : "no"},
        // At its end the video holds its last picture (and pauses) instead of unloading the file.
        {"keep-open", "yes"},
        // Fill the render size, cropping what overflows, rather than adding bars.
        {"panscan", "1.0"},
        {"osd-level", "0"},
        {"sid", "no"},
        {"sub-auto", "no"},
        {"audio-file-auto", "no"},
        // None of mpv's own scripts: they would only start threads of their own (that outlive the core by a
        // moment, detached) for features nobody sees here.
        {"ytdl", "no"},
        {"load-scripts", "no"},
        {"osc", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"input-default-bindings", "no"},
        // A downloaded file names no other file or address that mpv would go and fetch: no playlists of
        // mpv's, and the demuxer may open nothing but local files.
        {"demuxer", "lavf"},
        {"demuxer-lavf-o", "protocol_whitelist=file"},
    };
    if (!settings.sound) {
        options.emplace_back("ao", "null");
    }
    if (!output) {
        // Headless only the length is read: nothing is decoded beyond the first picture.
        options.emplace_back("aid", "no");
        options.emplace_back("vd-lavc-threads", "1");
    }
    for (const auto& [name, value] : options) {
        const int status = mpv_set_option_string(mpv, name, value);
        if (status < 0) {
            error =
                std::string("mpv refuses the option ") + name + "=" + value + ": " + mpv_error_string(status);
            return nullptr;
        }
    }
    if (const int status = mpv_initialize(mpv); status < 0) {
        error = std::string("mpv cannot be started: ") + mpv_error_string(status);
        return nullptr;
    }
    if (settings.pictures) {
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (const int status = mpv_render_context_create(&session->mRender, mpv, params); status < 0) {
            session->mRender = nullptr;
            error = std::string("mpv's software renderer cannot be made: ") + mpv_error_string(status);
            return nullptr;
        }
        mpv_render_context_set_update_callback(session->mRender, &MpvSession::OnPictureReady, session.get());
    }
    mpv_observe_property(mpv, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mpv, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
    const char* command[] = {"loadfile", path.c_str(), nullptr};
    if (const int status = mpv_command(mpv, command); status < 0) {
        error = std::string("mpv cannot open the file: ") + mpv_error_string(status);
        return nullptr;
    }
    return session;
}

MpvSession::~MpvSession() {
    // The renderer must go before the core it renders for.
    if (mRender != nullptr) {
        mpv_render_context_free(mRender);
    }
    if (mMpv != nullptr) {
        mpv_terminate_destroy(mMpv);
    }
}

void MpvSession::OnPictureReady(void* session) {
    static_cast<MpvSession*>(session)->mPictureReady.store(true);
}

MpvSession::News MpvSession::Poll() {
    News news;
    for (;;) {
        const mpv_event* event = mpv_wait_event(mMpv, 0.0);
        if (event->event_id == MPV_EVENT_NONE) {
            break;
        }
        switch (event->event_id) {
        case MPV_EVENT_FILE_LOADED: {
            mLoaded = true;
            news.loaded = true;
            double length = 0.0;
            if (mpv_get_property(mMpv, "duration", MPV_FORMAT_DOUBLE, &length) >= 0 && length > 0.0) {
                news.length = length;
            }
            news.hasVideo = HasTrack(mMpv, "video");
            mHasAudio = HasTrack(mMpv, "audio");
            // A playlist would have mpv play some other file than the one asked for.
            if (StringProperty(mMpv, "path") != mPath) {
                news.error = "the file is a playlist, not a video";
            }
            break;
        }
        case MPV_EVENT_PLAYBACK_RESTART:
            CheckSound(news);
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<const mpv_event_end_file*>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                news.error = mpv_error_string(end->error);
            } else if (end->reason == MPV_END_FILE_REASON_EOF) {
                news.reachedEnd = true;
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* property = static_cast<const mpv_event_property*>(event->data);
            if (event->reply_userdata == kTimePos && property->format == MPV_FORMAT_DOUBLE) {
                news.position = *static_cast<const double*>(property->data);
            } else if (event->reply_userdata == kEofReached && property->format == MPV_FORMAT_FLAG &&
                       *static_cast<const int*>(property->data) != 0) {
                news.reachedEnd = true;
            }
            break;
        }
        default:
            break;
        }
    }
    return news;
}

void MpvSession::CheckSound(News& news) {
    // The audio output is set up by the time playback first starts: without a device mpv plays on
    // without sound, and this is the one place that tells.
    if (mSoundChecked || !mLoaded || !mSettings.sound || !mHasAudio) {
        return;
    }
    mSoundChecked = true;
    news.soundFailed = !StringProperty(mMpv, "current-ao").has_value();
}

void MpvSession::SetPaused(bool paused) {
    int flag = paused ? 1 : 0;
    mpv_set_property_async(mMpv, 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvSession::SetMuted(bool muted) {
    int flag = muted ? 1 : 0;
    mpv_set_property_async(mMpv, 0, "mute", MPV_FORMAT_FLAG, &flag);
}

void MpvSession::Rewind() {
    const char* command[] = {"seek", "0", "absolute", nullptr};
    mpv_command_async(mMpv, 0, command);
}

bool MpvSession::PictureDue() {
    if (mRender == nullptr) {
        return false;
    }
    bool due = std::exchange(mRedraw, false);
    if (mPictureReady.exchange(false)) {
        due = (mpv_render_context_update(mRender) & MPV_RENDER_UPDATE_FRAME) != 0 || due;
    }
    return due;
}

bool MpvSession::Render(RgbaImage& image) {
    if (mRender == nullptr || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        return false;
    }
    int size[2] = {image.width, image.height};
    size_t stride = static_cast<size_t>(image.width) * 4;
    int block = 0; // never wait for the picture's display time on the main thread
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                 {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, image.pixels.data()},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_render(mRender, params) < 0) {
        return false;
    }
    // The fourth byte of "rgb0" is left undefined.
    for (size_t i = 3; i < image.pixels.size(); i += 4) {
        image.pixels[i] = 255;
    }
    return true;
}

} // namespace engine
