#pragma once

#include <QFutureWatcher>
#include <QGroupBox>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vermilion {

// The findings on the signatures of the PDF at `path`, checked against the
// trusted roots in `caFile` (empty: the system's store), in the words of
// vermilion-render --verify (which names the file as given: here by its
// name alone). Slow for a large file: never on the window's thread.
QStringList SignatureFindingsOf(const QString& path, const QString& caFile);

// The stamping window's group of signature findings: what the signatures
// of a PDF were found to be, one finding a line, under the file's name, and
// the trusted roots they are checked against, a PEM file named by the user
// (remembered in the settings; empty: the system's store, as without
// --ca). Choosing other roots checks the file again, off the window's
// thread.
class SignaturesPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit SignaturesPanel(QWidget* parent = nullptr);

    // The findings on `file` (found already).
    void showFindings(const QString& file, const QStringList& lines);
    // Checks `file` again, off the window's thread; the findings show when
    // found (a newer check wins).
    void check(const QString& file);
    bool isChecking() const { return m_isChecking; }
    QString shownFile() const { return m_file; }

    // The trusted roots as typed, trimmed; empty: the system's store.
    QString trustedRoots() const;
    // The remembered roots, read without a window (for the opening thread).
    static QString rememberedTrustedRoots();
    void loadSettings();
    void saveSettings() const;

    // Seam: which PEM file to trust (the present one in, a path or nothing out).
    void setRootsChooser(std::function<QString(const QString&)> chooser) { m_chooseRoots = std::move(chooser); }

    QPlainTextEdit* list() const { return m_list; }
    QLineEdit* rootsEdit() const { return m_roots; }
    QPushButton* browseButton() const { return m_browse; }

private:
    // The roots changed: remembered, and the file checked against them.
    void RootsChosen();

    QPlainTextEdit* m_list = nullptr;
    QLineEdit* m_roots = nullptr;
    QPushButton* m_browse = nullptr;
    QString m_file;
    QString m_checkedRoots;
    QFutureWatcher<QStringList> m_checking;
    // From a check's start until its findings show (or another takes its place).
    bool m_isChecking = false;
    std::function<QString(const QString&)> m_chooseRoots;
};

} // namespace vermilion
