#pragma once
// The About box: the program's notice (terms, warranty disclaimer, the files
// the program needs, the libraries it is built on and their licences) and a
// button that opens the program's web page in the user's browser.

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace vt {

// The page "&Website" opens.
inline constexpr char kProgramWebsite[] = "https://vantorhune-editor.org/";

// The notice the memo shows.
QString AboutNoticeText();

class TVAboutDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TVAboutDialog(QWidget* parent = nullptr);

    QPlainTextEdit* Notice() const { return m_notice; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* WebsiteButton() const { return m_website; }

private:
    QPlainTextEdit* m_notice;
    QPushButton* m_ok;
    QPushButton* m_website;
};

}  // namespace vt
