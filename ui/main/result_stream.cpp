#include "main/result_stream.h"

#include "widgets/box_text.h"

namespace orv {

namespace {

// How much text may wait for the dialog before the conversion pauses: the
// result box takes text faster than the engine makes it, so this only
// bounds memory when the dialog is busy elsewhere.
constexpr std::size_t kMaxQueuedChars = std::size_t{8} << 20;

}  // namespace

ResultSink::ResultSink(Placeholders placeholders, bool collectPolyphones)
    : placeholders_(std::move(placeholders)),
      collectPolyphones_(collectPolyphones),
      polyphones_(std::make_unique<CharacterSet>()) {}

void ResultSink::finish(std::string& converted, std::string_view polyphones, std::string& out) {
    out.clear();
    out.reserve(converted.size() + converted.size() / 2);
    appendEngineTextAsUtf8(converted, placeholders_, out);
    if (!collectPolyphones_ || polyphones.empty()) return;
    // The same few characters come back in every piece; only the new ones
    // are worth the lock.
    const QString chars = boxTextFromEngine(polyphones);
    CharacterSet met;
    for (QChar c : chars)
        met.set(c.unicode());
    std::lock_guard lock(mutex_);
    *polyphones_ |= met;
}

CharacterSet ResultSink::polyphones() const {
    std::lock_guard lock(mutex_);
    return *polyphones_;
}

bool WholeResult::deliver(std::string& piece) {
    if (utf8_.empty())
        utf8_.swap(piece);
    else
        utf8_ += piece;
    return true;
}

QString WholeResult::text() const {
    return QString::fromUtf8(utf8_.data(), static_cast<qsizetype>(utf8_.size()));
}

void BackgroundConversion::ProgressCounter::show(int max) {
    position.store(0);
    maximum.store(max);
}

void BackgroundConversion::ProgressCounter::setPosition(int pos) {
    position.store(pos);
}

void BackgroundConversion::ProgressCounter::hide() {
    maximum.store(0);
}

BackgroundConversion::BackgroundConversion(Request request)
    : ResultSink(request.input.placeholders, request.keepPolyphones), request_(std::move(request)) {
    thread_ = std::thread([this] { run(); });
}

BackgroundConversion::~BackgroundConversion() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

void BackgroundConversion::cancel() {
    cancelled_.store(true);
    std::lock_guard lock(mutex_);
    drained_.notify_all();
}

void BackgroundConversion::run() {
    if (request_.boxText) {
        request_.input = engineTextFromBox(*request_.boxText);
        request_.boxText.reset();
        placeholders_ = request_.input.placeholders;
    }
    ConversionSession session;
    const DriverOptions options =
        driverOptions(request_.job, {.progress = &progress_,
                                     .threads = request_.threads,
                                     .keepPolyphoneChars = request_.keepPolyphones});
    const bool whole = runConversionStream(*request_.job.dictionary, request_.job.switches, session,
                                           request_.input.bytes, request_.flags, options, *this);
    std::lock_guard lock(mutex_);
    session_ = std::move(session);
    complete_ = whole && !cancelled_.load();
    finished_ = true;
}

bool BackgroundConversion::deliver(std::string& piece) {
    if (cancelled_.load()) return false;
    QString text = QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size()));
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [&] { return queuedChars_ < kMaxQueuedChars || cancelled_.load(); });
    if (cancelled_.load()) return false;
    queuedChars_ += static_cast<std::size_t>(text.size());
    pieces_.push_back(std::move(text));
    return true;
}

BackgroundConversion::Ready BackgroundConversion::take() {
    Ready ready;
    {
        std::lock_guard lock(mutex_);
        ready.pieces.swap(pieces_);
        queuedChars_ = 0;
        ready.finished = finished_;
        drained_.notify_all();
    }
    ready.progressMaximum = progress_.maximum.load();
    ready.progressPosition = progress_.position.load();
    return ready;
}

void BackgroundConversion::join() {
    if (thread_.joinable()) thread_.join();
}

ConversionRunner::ConversionRunner(Pump pump) : pump_(std::move(pump)) {
    timer_.setInterval(kTickMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

void ConversionRunner::start(BackgroundConversion::Request request) {
    conversion_ = std::make_unique<BackgroundConversion>(std::move(request));
    timer_.start();
}

std::unique_ptr<BackgroundConversion> ConversionRunner::release() {
    timer_.stop();
    return std::move(conversion_);
}

void ConversionRunner::tick() {
    if (!conversion_) {
        timer_.stop();
        return;
    }
    // The pump may release the conversion or start another: nothing here
    // touches it afterwards.
    pump_(*conversion_, conversion_->take());
}

}  // namespace orv
