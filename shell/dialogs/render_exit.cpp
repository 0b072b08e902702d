/*
 * Looks up the exit prompt by the current language code and records the render name and language,
 * which the next text_to_sprite call uses.
 */
#include "shell/dialogs/render_exit.h"

#include <map>

#include "shell/globals.h"
#include "shell/dialogs/text_to_sprite.h"

std::string render_exit() {
  // Built on the first call and reused afterwards.
  static const std::map<std::string, std::string> kTexts = {
      {"ru", "Для выхода из игры нажмите еще раз"},
      {"de", "Nochmal tippen zum Beenden"},
      {"fr", "Appuyez à nouveau pour quitter"},
      {"ar", "اضغط مرة أخرى للإغلاق"},
      {"es", "Presiona otra vez para salir"},
      {"tr", "Çıkmak için tekrar basın."},
      {"pt", "Clique de novo para sair"},
      {"it", "Premi di nuovo per uscire"},
      {"ja", "もう一度押すと終了します"},
      {"he", "לחץ שנית כדי לצאת"},
      {"pl", "Aby zakończyć grę, naciśnij ponownie"},
      {"th", "กดอีกครั้งเพื่อออก"},
      {"vi", "Nhấn lại để thoát"},
      {"hi", "बाहर निकलने के लिए फिर से दबाएं"},
      {"zh", "再按一次退出"},
      {"ko", "나가려면 다시 눌러주세요"},
      {"id", "Tekan lagi untuk keluar"},
      {"uk", "Для виходу з гри натисніть ще раз"},
      {"fa", "برای خروج دوباره فشار دهید"},
      {"ro", "Pentru a părăsi jocul apăsați încă o dată"},
  };
  const std::string& code = shell_globals().current_mod;
  TextRenderGlobals& tg = text_render_globals();
  // These must be set before the text is rendered: text_to_sprite takes its file name and language
  // from here, not from the string.
  tg.cur_render = "render_exit";
  tg.cur_render_lang = code;
  auto it = kTexts.find(code);
  // English has no entry of its own, so "en" takes this branch too, as does the "xx" code in force
  // before a language is chosen.
  return it != kTexts.end() ? it->second : "Press again to exit";
}
