#pragma once
// What the program writes to its log while a test runs, by category.
#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace test_support {

// Catches every log message while it lives; the messages of category
// ("tsubasa.files") are kept as "category: text", the rest go on as before.
class LogCapture
{
public:
    explicit LogCapture(const char* category)
        : category_(category)
    {
        current() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& messages() const { return messages_; }

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        LogCapture* capture = current();
        if (capture && context.category && qstrcmp(context.category, capture->category_) == 0) {
            capture->messages_ << QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
            return;
        }
        if (capture && capture->previous_)
            capture->previous_(type, context, text);
    }

    const char* category_;
    QtMessageHandler previous_ = nullptr;
    QStringList messages_;
};

} // namespace test_support
