// Qt Multimedia output of the cue mixer.
#include "companion/sound_output_qt.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace morvelia {

namespace {

// The sink pulls from this on the GUI thread (about every 20 ms). It never
// runs dry: when no cue sounds it hands out silence, so the stream keeps its
// timing and a cue starts within one pull.
class MixerDevice : public QIODevice {
public:
    explicit MixerDevice(PcmSource& source) : source_(source) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return (qint64(1) << 20) + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (maxSize <= 0) return 0;
        return qint64(source_.ReadPcm(reinterpret_cast<uint8_t*>(data), size_t(maxSize)));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    PcmSource& source_;
};

// Sink buffer: short enough that a key click is heard with the key, long
// enough for pull mode to keep running (50 ms stalls it).
constexpr int kSinkBufferMs = 75;

}  // namespace

QtSoundOutput::QtSoundOutput() = default;

QtSoundOutput::~QtSoundOutput() { Stop(); }

bool QtSoundOutput::Start(const PcmFormat& format, PcmSource& source) {
    Stop();
    const QAudioDevice audioDevice = QMediaDevices::defaultAudioOutput();
    if (audioDevice.isNull()) return false;
    QAudioFormat f;
    f.setSampleRate(int(format.sampleRate));
    f.setChannelCount(format.channels);
    f.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    if (!audioDevice.isFormatSupported(f)) return false;

    device_ = std::make_unique<MixerDevice>(source);
    // Unbuffered, or Qt reads far ahead and restarts are heard late.
    device_->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    sink_ = std::make_unique<QAudioSink>(audioDevice, f);
    sink_->setBufferSize(qsizetype(format.bytesPerFrame()) * format.sampleRate * kSinkBufferMs / 1000);
    sink_->start(device_.get());
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        Stop();
        return false;
    }
    return true;
}

void QtSoundOutput::Stop() {
    if (sink_) {
        sink_->stop();
        sink_.reset();
    }
    device_.reset();
}

AudioCues::AudioCues() : device_(output_, kCueCount), cues_(device_) { device_.Initialize(); }

AudioCues::~AudioCues() {
    cues_.ReleaseCues();
}

}  // namespace morvelia
