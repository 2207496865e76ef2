// Files for tests: a fresh temporary directory and reading a file's bytes.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// A fresh, empty directory under the system's temporary directory, removed
// with everything in it when the object goes.
class TemporarKatalog {
  public:
    TemporarKatalog() {
        std::string mall = (std::filesystem::temp_directory_path() / "morvika-XXXXXX").string();
        if (mkdtemp(mall.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary directory: " +
                                     std::string(std::strerror(errno)));
        }
        sokvag_ = mall;
    }
    ~TemporarKatalog() {
        std::error_code fel;
        std::filesystem::remove_all(sokvag_, fel);
    }
    TemporarKatalog(const TemporarKatalog&) = delete;
    TemporarKatalog& operator=(const TemporarKatalog&) = delete;

    const std::filesystem::path& sokvag() const { return sokvag_; }

  private:
    std::filesystem::path sokvag_;
};

// The whole contents of a file as bytes; empty if it cannot be read.
inline std::string las_fil(const std::filesystem::path& fil) {
    std::ifstream in(fil, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
