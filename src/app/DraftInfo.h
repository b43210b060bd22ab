#pragma once

#include <QDateTime>
#include <QString>

namespace vermilion {

// What a draft of an unsaved design belongs to (see DraftStore).
struct DraftInfo {
    QString id;
    // The template's name (empty: untitled).
    QString name;
    // The file it was opened from or saved to (empty: none).
    QString originalPath;
    QDateTime saved;
    qint64 pid = 0;
};

// The answer to drafts left by a program that ended.
struct DraftChoice {
    enum Action {
        // The draft at `index` opens in the window; the others stay for the next start.
        Restore,
        // Every draft offered is removed.
        Discard,
        // Nothing now: the drafts stay for the next start.
        Later,
    };
    Action action = Later;
    int index = 0;
};

} // namespace vermilion
