#pragma once

#include <QImage>
#include <QString>

#include <stdexcept>

namespace plat {

// The system's on-device language model: available from macOS 27 when the user has it enabled.
// Each request is a new session (nothing carries over). Any thread.
namespace LanguageModel {

// The model's own failure, its text as the system gives it.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Whether the system runs macOS 27 or later and its model reports itself available.
bool isAvailable();
// One response to `prompt` with the image attached, under `instructions`: the response's text.
// Throws Error when the model fails or is unavailable.
QString respond(const QString& instructions, const QString& prompt, const QImage& image);

} // namespace LanguageModel

} // namespace plat
