// A conversion's result on its way into the result box: pieces turned into
// box text, the polyphonic characters met, and the conversion of a long
// text on a thread of its own.
#pragma once

#include <QString>
#include <QTimer>
#include <atomic>
#include <bitset>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "codec/text_codec.h"
#include "conversion/conversion_driver.h"
#include "core/converter_core.h"

namespace orv {

using CharacterSet = std::bitset<0x10000>;  // by UTF-16 code unit

// Turns each converted piece into UTF-8 with "\n" line ends (on the thread
// that converted it) and gathers the polyphonic characters met.
class ResultSink : public PieceSink {
  public:
    ResultSink(Placeholders placeholders, bool collectPolyphones);

    void finish(std::string& converted, std::string_view polyphones, std::string& out) override;

    // The polyphonic characters met so far. Safe from any thread.
    CharacterSet polyphones() const;

  protected:
    // Set before the first piece is converted.
    Placeholders placeholders_;

  private:
    const bool collectPolyphones_;
    mutable std::mutex mutex_;
    std::unique_ptr<CharacterSet> polyphones_;
};

// Collects the whole result (a short text converted on the dialog's thread).
class WholeResult final : public ResultSink {
  public:
    using ResultSink::ResultSink;
    bool deliver(std::string& piece) override;
    QString text() const;

  private:
    std::string utf8_;
};

// Converts a long text on a thread of its own with a job taken from the
// core (so a reload or a changed setting meanwhile does not touch it). The
// dialog's thread takes what is ready whenever it likes; nothing is sent
// to it.
class BackgroundConversion final : public ResultSink {
  public:
    struct Request {
        ConversionJob job;
        GbkText input;
        // The input box's text, when `input` is to be made from it on the
        // conversion's thread: a long text takes a while to encode, and the
        // window paints meanwhile.
        std::optional<QString> boxText;
        std::uint32_t flags = 0;
        unsigned threads = 1;
        bool keepPolyphones = false;
    };

    // Starts the conversion at once.
    explicit BackgroundConversion(Request request);
    // Stops the conversion and waits for its thread.
    ~BackgroundConversion() override;

    BackgroundConversion(const BackgroundConversion&) = delete;
    BackgroundConversion& operator=(const BackgroundConversion&) = delete;

    // Asks the conversion to stop at its next piece.
    void cancel();
    bool cancelled() const { return cancelled_.load(); }

    struct Ready {
        std::vector<QString> pieces;  // in order, each the box text of a piece
        int progressMaximum = 0;      // 0: no progress shown
        int progressPosition = 0;
        bool finished = false;  // no piece will follow those taken
    };
    // The pieces made since the last call, and how far the conversion is.
    Ready take();

    // Once take() said finished: waits for the thread and gives what the
    // conversion leaves (the text it converted, segmented when asked, and
    // the session with the polyphonic characters and the flags).
    void join();
    bool complete() const { return complete_; }
    const GbkText& input() const { return request_.input; }
    const ConversionSession& session() const { return session_; }
    std::uint32_t flags() const { return request_.flags; }

  private:
    class ProgressCounter final : public Progress {
      public:
        void show(int maximum) override;
        void setPosition(int position) override;
        void hide() override;
        std::atomic<int> maximum{0};
        std::atomic<int> position{0};
    };

    bool deliver(std::string& piece) override;
    void run();

    Request request_;
    ProgressCounter progress_;
    std::atomic<bool> cancelled_{false};

    std::mutex mutex_;  // guards the fields below
    std::condition_variable drained_;
    std::vector<QString> pieces_;
    std::size_t queuedChars_ = 0;
    bool finished_ = false;

    // Written by the thread before it finishes, read after join().
    ConversionSession session_;
    bool complete_ = false;

    std::thread thread_;
};

// The one way a face runs a long conversion: on a thread of its own, with
// what is ready handed to the owner on the owner's thread every few
// milliseconds (the dialog's convert button and the clipboard watch).
// One conversion at a time; starting another drops the one before.
class ConversionRunner {
  public:
    // Gets what the conversion made since the last tick. The owner takes the
    // conversion with release() when it is done with it; until then the
    // ticks go on.
    using Pump =
        std::function<void(BackgroundConversion& conversion, BackgroundConversion::Ready ready)>;

    explicit ConversionRunner(Pump pump);

    void start(BackgroundConversion::Request request);
    bool running() const { return conversion_ != nullptr; }
    // The running conversion, or nullptr.
    BackgroundConversion* conversion() { return conversion_.get(); }
    // Stops the ticks and hands the conversion over (to be joined).
    std::unique_ptr<BackgroundConversion> release();
    // Stops the ticks and the conversion, and waits for its thread.
    void reset() { release().reset(); }

    static constexpr int kTickMs = 15;

  private:
    void tick();

    Pump pump_;
    std::unique_ptr<BackgroundConversion> conversion_;
    QTimer timer_;
};

}  // namespace orv
