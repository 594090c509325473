// Writes the sample files of samples/: one small file of each common RIFF form, laid out
// as the public format documents describe, and one cut short.
//   make_samples DIR
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "support/forms.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_samples DIR\n";
    return 2;
  }
  using namespace testing_support;
  const std::vector<std::pair<std::string, Bytes>> samples = {
      {"tone.wav", WavForm()},
      {"clip.avi", AviForm()},
      {"opendml.avi", OpenDmlForm()},
      {"animated.webp", WebpAnimatedForm()},
      {"still.webp", WebpStillForm()},
      {"bank.sf2", SoundFontForm()},
      {"spinner.ani", AconForm()},
      {"drums.dls", DlsForm()},
      {"colours.pal", PalForm()},
      {"silence.rmi", RmidForm()},
      {"truncated.wav", TruncatedWav()},
  };
  for (const auto& [name, bytes] : samples) {
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      std::cerr << "cannot write " << name << '\n';
      return 1;
    }
  }
  return 0;
}
