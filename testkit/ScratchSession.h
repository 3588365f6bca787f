// A scratch working directory that is also a user session of its own, for
// tools that start the whole program: the program's log and single-instance
// lock then never meet those of a real game the user is running. The
// caller's bmp/ is reached through a link, so the program still finds it.
#pragma once

#include <string>

class CScratchSession {
public:
    // Makes the directory, points XDG_RUNTIME_DIR at it and moves into it.
    // False (with a message on standard error) when that cannot be done.
    bool Enter(const char* tool);
    // Removes the directory. The working directory is left as it is, so that
    // a line the program logs later (from a destructor) goes nowhere.
    ~CScratchSession();

    // The caller's own working directory followed by `name`: where files
    // the tool keeps go.
    std::string Kept(const std::string& name) const;

private:
    std::string m_Caller;
    std::string m_Path;
};
