// krv-art: draws every picture sheet of the game and writes it as the DDS
// file the game loads, plus a PNG contact sheet per sheet for people.
//
//   krv-art DATA_DIR CONTACT_DIR [ICON_HEADER]
//   krv-art --icons ICON_DIR SIZE...
//
// With ICON_HEADER it also writes the window icon as a C++ header. With
// --icons it only draws the desktop icon at each size as
// ICON_DIR/SIZExSIZE/apps/project-krv.png, and as a scalable picture
// ICON_DIR/scalable/apps/project-krv.svg: the desktop's icon theme layout.
//
// The output is the same bytes on every run: nothing depends on the time,
// the machine's font configuration or a random seed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "output.h"
#include "sheets.h"

namespace {

struct Output {
  std::string file;
  render::Sheet sheet;
  std::function<void(art::Canvas&)> paint;
};

std::string StageFile(render::Sheet sheet, int stage) {
  std::string name = render::GetSheetInfo(sheet).file;
  name[name.find('0')] = char('0' + stage);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--icons") {
    bool ok = true;
    for (int i = 3; i < argc; ++i) {
      const int size = std::atoi(argv[i]);
      if (size < 1 || size > 1024) {
        std::fprintf(stderr, "krv-art: bad icon size %s\n", argv[i]);
        return 2;
      }
      const std::string dir = std::string(argv[2]) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
      std::filesystem::create_directories(dir);
      ok = art::WriteIconPng(size, dir + "/project-krv.png") && ok;
    }
    const std::string scalable = std::string(argv[2]) + "/scalable/apps";
    std::filesystem::create_directories(scalable);
    ok = art::WriteIconSvg(scalable + "/project-krv.svg") && ok;
    return ok ? 0 : 1;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: krv-art DATA_DIR CONTACT_DIR [ICON_HEADER]\n"
                         "       krv-art --icons ICON_DIR SIZE...\n");
    return 2;
  }
  const std::string data_dir = argv[1], contact_dir = argv[2];
  if (!art::LoadFonts()) return 1;

  using render::Sheet;
  std::vector<Output> outputs = {
      {"system.dds", Sheet::System, art::PaintSystem},
      {"system2.dds", Sheet::System2, art::PaintSystem2},
      {"back.dds", Sheet::Back, art::PaintBack},
      {"back2.dds", Sheet::Back, [](art::Canvas& c) { art::PaintStageBack(c, 2); }},
      {"back3.dds", Sheet::Back, [](art::Canvas& c) { art::PaintStageBack(c, 3); }},
      {"enemy.dds", Sheet::Enemy, art::PaintEnemy},
      {"effect.dds", Sheet::Effect, art::PaintEffect},
      {"credit.dds", Sheet::Credit, art::PaintCredit},
      {"title.dds", Sheet::Title, art::PaintTitle},
      {"titlec.dds", Sheet::TitleC, art::PaintTitleCharacter},
      {"menu.dds", Sheet::Menu, art::PaintMenu},
      {"option.dds", Sheet::Option, art::PaintOption},
      {"option2.dds", Sheet::Option2, art::PaintOption2},
  };
  for (int stage = 1; stage <= 3; ++stage) {
    outputs.push_back({StageFile(Sheet::Boss, stage), Sheet::Boss,
                       [stage](art::Canvas& c) { art::PaintBoss(c, stage); }});
    outputs.push_back({StageFile(Sheet::BossPlus, stage), Sheet::BossPlus,
                       [stage](art::Canvas& c) { art::PaintBossPlus(c, stage); }});
    outputs.push_back({StageFile(Sheet::BossC, stage), Sheet::BossC,
                       [stage](art::Canvas& c) { art::PaintBossCaution(c, stage); }});
    outputs.push_back({StageFile(Sheet::Chapter, stage), Sheet::Chapter,
                       [stage](art::Canvas& c) { art::PaintChapter(c, stage); }});
  }

  bool ok = true;
  for (const Output& o : outputs) {
    const render::SheetInfo& info = render::GetSheetInfo(o.sheet);
    art::Canvas canvas(info.width * info.scale, info.height * info.scale, !info.alpha, info.scale);
    o.paint(canvas);
    std::string base = o.file.substr(0, o.file.size() - 4);
    ok = art::WriteDds(canvas, info.alpha, data_dir + "/" + o.file) && ok;
    ok = art::WriteContactSheet(canvas, o.sheet, o.file, contact_dir + "/" + base + ".png") && ok;
  }
  if (argc == 4) ok = art::WriteIconHeader(32, argv[3]) && ok;
  art::ReleaseFonts();
  return ok ? 0 : 1;
}
