#include "ui/desktop/FontConfigurationReader.hpp"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace dodurada {

FontConfigurationReader::FontConfigurationReader() {
  try {
    // The font system keeps the configuration for the whole process; Qt's
    // own call then finds it read.
    thread_ = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
  }
}

FontConfigurationReader::~FontConfigurationReader() { wait(); }

void FontConfigurationReader::wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace dodurada
