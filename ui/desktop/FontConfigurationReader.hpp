#pragma once
// Reads the system's font configuration on a second thread while the
// application connects to the display. The first text the window measures
// would otherwise wait on the main thread for the configuration files to be
// parsed, some 10 ms on a desktop machine.

#include <thread>

namespace dodurada {

class FontConfigurationReader {
 public:
  // Starts reading; when no thread can be started, the font system reads its
  // configuration itself when first needed, as it always would.
  FontConfigurationReader();
  // Waits for the reading to end.
  ~FontConfigurationReader();
  FontConfigurationReader(const FontConfigurationReader&) = delete;
  FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;

  // Returns once the configuration is read. Call it before anything uses a
  // font: reading it twice at the same time would do the work twice.
  void wait();

 private:
  std::thread thread_;
};

}  // namespace dodurada
