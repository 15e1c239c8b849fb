// The cue sound output through Qt Multimedia: a pull-mode audio sink that
// reads the mixer on the GUI thread, and the bundle the main window owns.
//
// Without a sound device (no PulseAudio-protocol server on Debian) the sink
// fails at once; the cues are then silent, without any message. A device
// that fails later simply stops pulling: silence again, never a halt.
#pragma once

#include <memory>

#include "companion/sound_cues.h"

class QAudioSink;
class QIODevice;

namespace morvelia {

class QtSoundOutput : public SoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput() override;

    bool Start(const PcmFormat& format, PcmSource& source) override;
    void Stop() override;
    bool running() const { return sink_ != nullptr; }

private:
    std::unique_ptr<QIODevice> device_;
    std::unique_ptr<QAudioSink> sink_;
};

// What the main window holds: the Qt output, a ten-channel wrapper and the
// cue table. Construct it after the QApplication.
class AudioCues {
public:
    AudioCues();
    ~AudioCues();

    // At start-up and after the options are confirmed (see SoundCues).
    void SetUpCues(int& soundVolume) { cues_.SetUpCues(soundVolume); }
    void SetUpCues(int& soundVolume, const std::string& archivePath) { cues_.SetUpCues(soundVolume, archivePath); }
    void PlayCue(std::string_view name) { cues_.PlayCue(name); }
    // On quit.
    void ReleaseCues() { cues_.ReleaseCues(); }

    bool soundDeviceEnabled() const { return device_.enabled(); }
    TDDSD& device() { return device_; }

private:
    QtSoundOutput output_;
    TDDSD device_;
    SoundCues cues_;
};

}  // namespace morvelia
