// Temporary folders and files for tests, on every platform.
#pragma once

#include <string>

// A fresh folder under the system's temporary folder (readable by all), with
// everything in it removed at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

void WriteFile(const std::string& path, const std::string& contents);
std::string ReadFile(const std::string& path);
void CopyFile(const std::string& from, const std::string& to);  // keeps the mode bits

// Changes the working directory for the lifetime of the object.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const std::string& path);
    ~WorkingDirectory();

  private:
    std::string previous_;
};
