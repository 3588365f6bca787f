// The base of the framework's objects: a shared plain-text debug log written
// one line at a time, and the framework's message box.
#pragma once

class CLogBase {
public:
    static const int PATH_SIZE = 256;
    static const int BUFFER_SIZE = 256;
    // The one log that every framework object writes, in the working directory.
    static constexpr char LOG_FILE[] = "DEBUG.TXT";

    explicit CLogBase(const char* path);
    virtual ~CLogBase();

    // Both return 0 when the file was deleted, -1 otherwise.
    virtual int RemoveFile(const char* name);
    virtual int ClearLog();

    // Appends the printf-formatted text and one line end; a log that cannot
    // be opened loses the line silently.
    virtual void Log(const char* format, ...);

    // Shows the printf-formatted text (at most 255 bytes) in a blocking
    // message box titled "Tovak : message".
    virtual void Message(const char* format, ...);

protected:
    char m_LogPath[PATH_SIZE];
    char m_Buffer[BUFFER_SIZE];
};
