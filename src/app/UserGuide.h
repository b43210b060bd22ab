#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace vermilion {

// The user guide (the README with its pictures) as the program shows it:
// the guide installed with the program, or, run from its build folder, the
// guide in its source tree; empty when neither is there.
QString UserGuideFile();

// The user guide in a window of its own, read from the file offline: the
// Markdown drawn by Qt, pictures beside it, links to the web opened by the
// system. One window, brought to the front when asked for again.
class UserGuideWindow final : public QWidget {
    Q_OBJECT

public:
    explicit UserGuideWindow(QWidget* parent = nullptr);

    // Shows the guide at `path`; false, with `error` set to the words to
    // show, when it cannot be read (missing, not a file, too large).
    bool showGuide(const QString& path, QString* error);
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

} // namespace vermilion
