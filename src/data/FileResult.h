#pragma once
// What came of reading or writing one file of the program: the settings,
// a data file, the recovery, a layout file. Every reader and writer of
// data/ and layout/ answers with it; the window or the command line tells
// the user its message and warning as they stand.
#include <QString>

namespace tsubasa {

struct FileResult {
    enum Status {
        Ok,
        Missing,     // no file at path
        CannotOpen,  // a file is there but could not be opened
        TooLarge,    // above kMaxReadFileSize: not read
        ReadFailed,  // opened, but reading stopped part way
        Unreadable,  // read whole, but what it holds could not be taken
        WriteFailed, // could not be written
    };
    Status status = Ok;
    QString path;    // the file read or written
    QString message; // why it failed, for the user; empty when Ok
    QString warning; // for the user when it is Ok but something needs saying
    int line = 0;    // 1-based line that could not be taken (Unreadable), else 0

    bool ok() const { return status == Ok; }
    explicit operator bool() const { return ok(); }

    static FileResult Done(const QString& path)
    {
        FileResult result;
        result.path = path;
        return result;
    }
    static FileResult Failed(Status status, const QString& path, const QString& message, int line = 0)
    {
        FileResult result;
        result.status = status;
        result.path = path;
        result.message = message;
        result.line = line;
        return result;
    }
};

} // namespace tsubasa
