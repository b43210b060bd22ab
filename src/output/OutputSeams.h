#pragma once

#include "ProductionOptions.h"

#include <QString>

namespace vermilion {

// The modal steps of the output commands, behind interfaces that the
// desktop program fills with widgets and tests with scripted answers.

// Asks the user where to save the seal picture.
class PictureSaveDialog {
public:
    virtual ~PictureSaveDialog() = default;
    // The full path chosen, or an empty string when the user cancelled.
    virtual QString choosePicturePath() = 0;
    // The density chosen with the last path, in dots per inch; 0 for the
    // design's own pixels.
    virtual double chosenDpi() const { return 0; }
    // The production options chosen with the last path (制作); none by
    // default. They belong to this export only, never to the design.
    virtual ProductionOptions chosenProduction() const { return {}; }
};

// Tells the user that something failed (a modal box captioned "错误").
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void showError(const QString& message) = 0;
    // Tells the user what an export that succeeded left out; nothing by
    // default.
    virtual void showWarning(const QString& message) { (void)message; }
};

} // namespace vermilion
