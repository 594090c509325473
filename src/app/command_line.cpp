#include "app/command_line.h"

#include <QFileInfo>
#include <QTimer>
#include <string_view>

#include "app/frm_main.h"
#include "version.h"

int AnswerInfoOption(int argc, char** argv, std::ostream& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--version") {
      out << "tavrel " << kTavrelVersion << '\n';
      return 0;
    }
    if (arg == "--help") {
      out << "usage: tavrel [FILE]\n"
             "Shows the chunk structure of a RIFF file; with FILE, opens it at start.\n"
             "--version prints the version. Qt's own options (such as -style) are taken too.\n";
      return 0;
    }
  }
  return -1;
}

QString FileToOpen(const QStringList& arguments) {
  bool optionsEnded = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (optionsEnded || !arg.startsWith('-') || arg == "-") {
      return arg;
    }
  }
  return {};
}

void OpenWhenShown(TFrmMain& window, const QString& path) {
  if (path.isEmpty()) return;
  const QString full = QFileInfo(path).absoluteFilePath();
  QTimer::singleShot(0, &window, [&window, full] { window.OpenFile(full); });
}
