/*
 * Picks the notice text by one of two language codes and leaves the render name and chosen code in
 * the shared globals for the text_to_sprite call that follows.
 */
#include "shell/dialogs/render_no_connection.h"

#include <map>

#include "shell/globals.h"
#include "shell/dialogs/text_to_sprite.h"

std::string render_no_connection(bool for_download) {
  static const std::map<std::string, std::string> kTexts = {
      {"en", "Please check your Internet connection"},
      {"ru", "Проверьте ваше подключение к интернету."},
      {"de", "Bitte überprüfen Sie Ihre Internetverbindung"},
      {"fr", "Veuillez vérifier votre connexion Internet"},
      {"ar", "يرجى التحقق من اتصالك بالإنترنت"},
      {"es", "Por favor revise su conexión a Internet"},
      {"tr", "Lütfen internet bağlantınızı kontrol edin"},
      {"pt", "Por favor, verifique sua conexão à Internet"},
      {"it", "Verifica la connessione a Internet"},
      {"ja", "インターネット接続を確認してください"},
      {"he", "אנא בדוק את חיבור האינטרנט שלך"},
      {"pl", "Sprawdź swoje połączenie internetowe."},
      {"th", "โปรดตรวจสอบการเชื่อมต่ออินเทอร์เน็ตของคุณ"},
      {"vi", "Vui lòng kiểm tra kết nối Internet của bạn"},
      {"hi", "कृपया अपने इंटरनेट कनेक्शन की जाँच करें"},
      {"zh", "请检查您的互联网连接"},
      {"ko", "인터넷 연결을 확인하세요"},
      {"id", "Mohon periksa koneksi internet Anda"},
      {"uk", "Перевірте ваше підключення до Інтернету."},
      {"fa", "لطفا اتصال شبکه را بررسی کنید"},
      {"ro", "Verificați conexiunea la internet."},
  };
  const ShellGlobals& g = shell_globals();
  // With "de" in force and "fr" being downloaded, true gives the French text and false the German
  // one.
  const std::string& code = for_download ? g.language_to_load : g.current_mod;
  TextRenderGlobals& tg = text_render_globals();
  tg.cur_render = "render_no_connection";
  // Recording the chosen code matters for downloads: if it were left empty, the renderer would be
  // given the language in force instead of the one being fetched.
  tg.cur_render_lang = code;
  auto it = kTexts.find(code);
  // Same wording as the "en" entry, so an unknown code and English give the same result.
  return it != kTexts.end() ? it->second : "Please check your Internet connection";
}
