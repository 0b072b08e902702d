/*
 * Answers each request for an interface text or a language name by scanning a constant table for
 * the code, with English when no row fits. Interface texts go through interface_text, where a
 * pointer to a member picks the column and the code picks the row; language names are looked up in
 * kNames directly. Each answer leaves its name and language in the shared text_render_globals(),
 * so a caller has to render the returned string before it asks for another, or the next request
 * overwrites both.
 */
#include "front_end/texts/text_tables.h"

#include <string_view>

#include "shell/dialogs/text_to_sprite.h"
#include "shell/globals.h"

namespace {

// One language's interface texts. The translations are our own and want a native
// speaker's review; a translator reviews or replaces a whole row. The
// descriptions keep their two "#" (three lines), nothing else holds one except the
// two-line "other_games" where a language needs it.
struct Texts {
  // The rows below fill these fields by position, and since all of them are plain strings the
  // compiler cannot notice two swapped entries. A new field needs its text at the same place in
  // kEnglish and in every row: a string left off the end becomes a null pointer, which must not be
  // turned into a std::string.
  const char* change_language;
  const char* continue_in_english;
  const char* lang_download;
  const char* music;
  const char* sound;
  const char* roadmap;
  const char* other_games;
  const char* settings;
  const char* privacy_policy;
  const char* terms_of_use;
  const char* new_menu;
  const char* new_menu_desc;
  const char* pombly;  // the dress-up bear feature
  const char* pombly_desc;
};

struct Row {
  // Views a string literal, which lives as long as the program, so the code can be handed on to
  // file_under without a copy.
  std::string_view code;
  Texts texts;
};

// Every code not listed, "en" and "xx" among them.
// clang-format off
constexpr Texts kEnglish = {"Download other language", "Play in English", "Retry", "Music", "Sound", "Roadmap", "Other games", "Settings", "Privacy policy", "Terms of use", "New main menu", "New view#New background#New opportunities", "Dress-up bear", "New clothes#New mini-games#New backgrounds"};

// One row per language, its texts in the order of `Texts`.
constexpr Row kRows[] = {
    {"ru", {"Скачать другой язык", "Играть на английском", "Повторить", "Музыка", "Звук", "Планы", "Другие игры", "Настройки", "Политика конфиденциальности", "Условия использования", "Новое главное меню", "Новый вид#Новый фон#Новые возможности", "Наряди мишку", "Новая одежда#Новые мини-игры#Новые фоны"}},
    {"ar", {"تنزيل لغة أخرى", "العب بالإنجليزية", "إعادة المحاولة", "الموسيقى", "الصوت", "خارطة الطريق", "ألعاب أخرى", "الإعدادات", "سياسة الخصوصية", "شروط الاستخدام", "قائمة رئيسية جديدة", "مظهر جديد#خلفية جديدة#فرص جديدة", "تلبيس الدب", "ملابس جديدة#ألعاب صغيرة جديدة#خلفيات جديدة"}},
    {"de", {"Andere Sprache laden", "Auf Englisch spielen", "Erneut versuchen", "Musik", "Ton", "Ausblick", "Andere Spiele", "Einstellungen", "Datenschutz", "Nutzungsbedingungen", "Neues Hauptmenü", "Neues Aussehen#Neuer Hintergrund#Neue Möglichkeiten", "Bär anziehen", "Neue Kleidung#Neue Minispiele#Neue Hintergründe"}},
    {"es", {"Descargar otro idioma", "Jugar en inglés", "Reintentar", "Música", "Sonido", "Hoja de ruta", "Otros juegos", "Ajustes", "Política de privacidad", "Términos de uso", "Nuevo menú principal", "Nuevo aspecto#Nuevo fondo#Nuevas posibilidades", "Viste al osito", "Ropa nueva#Nuevos minijuegos#Nuevos fondos"}},
    {"fa", {"دانلود زبان دیگر", "بازی به انگلیسی", "تلاش دوباره", "موسیقی", "صدا", "نقشه راه", "بازی‌های دیگر", "تنظیمات", "سیاست حریم خصوصی", "شرایط استفاده", "منوی اصلی جدید", "ظاهر جدید#پس‌زمینه جدید#امکانات جدید", "خرس خوش‌پوش", "لباس‌های جدید#مینی‌گیم‌های جدید#پس‌زمینه‌های جدید"}},
    {"fr", {"Télécharger une autre langue", "Jouer en anglais", "Réessayer", "Musique", "Son", "Feuille de route", "Autres jeux", "Paramètres", "Confidentialité", "Conditions d'utilisation", "Nouveau menu principal", "Nouvel aspect#Nouveau fond#Nouvelles possibilités", "Habille l'ourson", "Nouveaux habits#Nouveaux mini-jeux#Nouveaux fonds"}},
    {"he", {"הורדת שפה אחרת", "לשחק באנגלית", "נסה שוב", "מוזיקה", "צליל", "מפת דרכים", "משחקים נוספים", "הגדרות", "מדיניות פרטיות", "תנאי שימוש", "תפריט ראשי חדש", "מראה חדש#רקע חדש#אפשרויות חדשות", "הלבשת הדובי", "בגדים חדשים#מיני-משחקים חדשים#רקעים חדשים"}},
    {"hi", {"दूसरी भाषा डाउनलोड करें", "अंग्रेज़ी में खेलें", "फिर से कोशिश करें", "संगीत", "ध्वनि", "रोडमैप", "अन्य गेम", "सेटिंग्स", "गोपनीयता नीति", "उपयोग की शर्तें", "नया मुख्य मेनू", "नया रूप#नई पृष्ठभूमि#नए अवसर", "भालू को सजाओ", "नए कपड़े#नए मिनी-गेम#नई पृष्ठभूमि"}},
    {"id", {"Unduh bahasa lain", "Main dalam bahasa Inggris", "Coba lagi", "Musik", "Suara", "Peta jalan", "Permainan#lainnya", "Pengaturan", "Kebijakan privasi", "Ketentuan penggunaan", "Menu utama baru", "Tampilan baru#Latar baru#Peluang baru", "Dandani beruang", "Baju baru#Permainan mini baru#Latar baru"}},
    {"it", {"Scarica un'altra lingua", "Gioca in inglese", "Riprova", "Musica", "Suono", "Prossimamente", "Altri giochi", "Impostazioni", "Informativa sulla privacy", "Termini di utilizzo", "Nuovo menu principale", "Nuovo aspetto#Nuovo sfondo#Nuove possibilità", "Vesti l'orsetto", "Nuovi vestiti#Nuovi minigiochi#Nuovi sfondi"}},
    {"ja", {"他の言語をダウンロード", "英語で遊ぶ", "再試行", "音楽", "サウンド", "ロードマップ", "他のゲーム", "設定", "プライバシーポリシー", "利用規約", "新しいメインメニュー", "新しい見た目#新しい背景#新しい可能性", "クマの着せ替え", "新しい服#新しいミニゲーム#新しい背景"}},
    {"ko", {"다른 언어 다운로드", "영어로 플레이", "다시 시도", "음악", "소리", "로드맵", "다른 게임", "설정", "개인정보 처리방침", "이용 약관", "새 메인 메뉴", "새로운 모습#새로운 배경#새로운 기회", "곰 옷 입히기", "새 옷#새 미니게임#새 배경"}},
    {"nl", {"Andere taal downloaden", "Speel in het Engels", "Opnieuw", "Muziek", "Geluid", "Vooruitblik", "Andere spellen", "Instellingen", "Privacybeleid", "Gebruiksvoorwaarden", "Nieuw hoofdmenu", "Nieuw uiterlijk#Nieuwe achtergrond#Nieuwe mogelijkheden", "Beer aankleden", "Nieuwe kleren#Nieuwe minigames#Nieuwe achtergronden"}},
    {"pl", {"Pobierz inny język", "Graj po angielsku", "Ponów", "Muzyka", "Dźwięk", "Plany", "Inne gry", "Ustawienia", "Polityka prywatności", "Warunki korzystania", "Nowe menu główne", "Nowy wygląd#Nowe tło#Nowe możliwości", "Ubierz misia", "Nowe ubranka#Nowe minigry#Nowe tła"}},
    {"pt", {"Baixar outro idioma", "Jogar em inglês", "Tentar de novo", "Música", "Som", "Roteiro", "Outros jogos", "Configurações", "Política de privacidade", "Termos de uso", "Novo menu principal", "Novo visual#Novo fundo#Novas possibilidades", "Vista o ursinho", "Roupas novas#Novos minijogos#Novos fundos"}},
    {"ro", {"Descarcă altă limbă", "Joacă în engleză", "Reîncearcă", "Muzică", "Sunet", "Planuri", "Alte jocuri", "Setări", "Politica de confidențialitate", "Termeni de utilizare", "Meniu principal nou", "Aspect nou#Fundal nou#Posibilități noi", "Îmbracă ursulețul", "Haine noi#Mini-jocuri noi#Fundaluri noi"}},
    {"th", {"ดาวน์โหลดภาษาอื่น", "เล่นเป็นภาษาอังกฤษ", "ลองอีกครั้ง", "เพลง", "เสียง", "แผนงาน", "เกมอื่นๆ", "การตั้งค่า", "นโยบายความเป็นส่วนตัว", "ข้อกำหนดการใช้งาน", "เมนูหลักใหม่", "หน้าตาใหม่#พื้นหลังใหม่#โอกาสใหม่", "แต่งตัวหมี", "เสื้อผ้าใหม่#มินิเกมใหม่#พื้นหลังใหม่"}},
    {"tr", {"Başka dil indir", "İngilizce oyna", "Tekrar dene", "Müzik", "Ses", "Yol haritası", "Diğer oyunlar", "Ayarlar", "Gizlilik politikası", "Kullanım koşulları", "Yeni ana menü", "Yeni görünüm#Yeni arka plan#Yeni olanaklar", "Ayıyı giydir", "Yeni kıyafetler#Yeni mini oyunlar#Yeni arka planlar"}},
    {"uk", {"Завантажити іншу мову", "Грати англійською", "Повторити", "Музика", "Звук", "Плани", "Інші ігри", "Налаштування", "Політика конфіденційності", "Умови використання", "Нове головне меню", "Новий вигляд#Новий фон#Нові можливості", "Одягни ведмедика", "Новий одяг#Нові міні-ігри#Нові фони"}},
    {"vi", {"Tải ngôn ngữ khác", "Chơi bằng tiếng Anh", "Thử lại", "Âm nhạc", "Âm thanh", "Lộ trình", "Trò chơi#khác", "Cài đặt", "Chính sách bảo mật", "Điều khoản sử dụng", "Menu chính mới", "Giao diện mới#Hình nền mới#Cơ hội mới", "Mặc đồ cho gấu", "Quần áo mới#Trò chơi nhỏ mới#Hình nền mới"}},
    {"zh", {"下载其他语言", "用英语玩", "重试", "音乐", "声音", "路线图", "其他游戏", "设置", "隐私政策", "使用条款", "新主菜单", "新外观#新背景#新机会", "小熊换装", "新衣服#新小游戏#新背景"}},
};
// clang-format on

// Each language's name in its own words: `load` for the language screen's entries,
// `own` for the language in force (nullptr: that table leaves the code to English).
struct NameRow {
  // This list is wider than kRows: "hu", "da" and "ms", for example, have a name here but no row
  // there, so the language is shown by name while its interface texts are English. No alias is
  // applied either; "in" and "id" are separate rows with their own names.
  std::string_view code;
  // Must not be null: render_lang_load returns it without a test.
  const char* load;
  // May be null, as in the "en" row; render_lang tests it before use.
  const char* own;
};

// clang-format off
constexpr NameRow kNames[] = {
    {"ru", "Русский", "Русский"},
    {"en", "English", nullptr},
    {"tr", "Türkçe", "Türkçe"},
    {"ar", "العربية", "العربية"},
    {"fr", "Français", "Français"},
    {"de", "Deutsch", "Deutsch"},
    {"es", "Español", "Español"},
    {"it", "Italiano", "Italiano"},
    {"ja", "日本語", "日本語"},
    {"he", "עִבְרִית", "עִבְרִית"},
    {"in", "Indonesian", "indonesian"},
    {"ko", "한국어", "한국어"},
    {"pl", "Polski", "Polski"},
    {"pt", "Português", "Português"},
    {"ro", "Română", "Română"},
    {"th", "ภาษาไทย", "ภาษาไทย"},
    {"vi", "Tiếng Việt", "Tiếng Việt"},
    {"hu", "Hungarian", "hungarian"},
    {"zh", "汉语", "汉语"},
    {"da", "Danish", "danish"},
    {"id", "Indonesia", "Indonesia"},
    {"hi", "हिन्दी", "हिन्दी"},
    {"nl", "Nederlands", "Nederlands"},
    {"ms", "Malay", "malay"},
    {"bn", "Malay(brunei darussalam)", "malay(brunei darussalam)"},
    {"uk", "Українська", "Українська"},
    {"fa", "فارْسِى", "فارْسِى"},
};
// clang-format on

constexpr struct {
  // Serves twice: it is what render_pc_text is asked for and the name its image is filed under.
  std::string_view key;
  // Picks a column of Texts without naming a language. The entry "sound" holds &Texts::sound,
  // which applied to the "de" row gives "Ton" and applied to kEnglish gives "Sound".
  const char* Texts::*text;
} kKeys[] = {
    {"music", &Texts::music},
    {"sound", &Texts::sound},
    {"roadmap", &Texts::roadmap},
    {"other_games", &Texts::other_games},
    {"settings", &Texts::settings},
    {"privacy_policy", &Texts::privacy_policy},
    {"terms_of_use", &Texts::terms_of_use},
    {"new_menu", &Texts::new_menu},
    {"new_menu_desc", &Texts::new_menu_desc},
    {"pombly", &Texts::pombly},
    {"pombly_desc", &Texts::pombly_desc},
};

// Names the next image and its language; the renderer picks the CJK face from the
// language, so a name in Japanese is set in the Japanese face whatever is in force.
void file_under(std::string_view name, std::string_view lang) {
  // Both values are written together, so that a name is not left paired with the language of an
  // earlier request.
  TextRenderGlobals& tg = text_render_globals();
  tg.cur_render = name;
  tg.cur_render_lang = lang;
}

// The field of the language's row, English when the code is not listed.
std::string interface_text(std::string_view name, const std::string& code, const char* Texts::*text) {
  // The first row whose whole code is equal wins, so a second row with the same code would not be
  // reached. With &Texts::music, "de" stops at its row and gives "Musik", while "da" runs through
  // the table and gives "Music".
  for (const Row& row : kRows) {
    if (row.code == code) {
      file_under(name, row.code);
      // The return type makes a std::string from the table's pointer, so the caller owns its copy
      // and may change it, for instance to replace the "#".
      return row.texts.*text;
    }
  }
  // Files under "en" and not under the requested code, because the language has to describe the
  // string returned: for "da" the text is English, and the renderer chooses its face by this
  // value.
  file_under(name, "en");
  // "en" itself also ends here, since English is kept outside kRows.
  return kEnglish.*text;
}

}  // namespace

// The name and the member pointer are separate arguments and nothing checks that they belong
// together; a mismatch would file one text's image under another text's name.
std::string render_change_language(const std::string& code) {
  return interface_text("change_language", code, &Texts::change_language);
}

// The words are in the language passed in, not in English: "fr" gives "Jouer en anglais".
std::string render_continue_in_english(const std::string& code) {
  return interface_text("continue_in_english", code, &Texts::continue_in_english);
}

// This text and the two above have no entry in kKeys, so they are reached only through their own
// functions and not through render_pc_text.
std::string render_lang_download(const std::string& code) {
  return interface_text("lang_download", code, &Texts::lang_download);
}

// Takes the code as an argument, so a list can name languages other than the one in force. Every
// entry is filed under the same name, "lang_load", and only the language set with it tells one
// entry from another.
std::string render_lang_load(const std::string& code) {
  for (const NameRow& row : kNames) {
    if (row.code == code) {
      file_under("lang_load", row.code);
      return row.load;
    }
  }
  // Reached for codes without a row. "en" has a row with a `load` name and returns from the loop,
  // with the same result.
  file_under("lang_load", "en");
  return "English";
}

std::string render_lang() {
  const std::string& code = shell_globals().current_mod;
  for (const NameRow& row : kNames) {
    // The null test comes before any conversion to std::string. For "en" the code matches but
    // `own` is null, so the loop goes on, finds no other match and ends at the English answer
    // below.
    if (row.code == code && row.own != nullptr) {
      file_under("render_lang", row.code);
      return row.own;
    }
  }
  file_under("render_lang", "en");
  return "English";
}

// Looks up twice: the key selects a member pointer, then the language in force selects the row.
// With current_mod "pl" the key "roadmap" gives "Plany"; with "hu" the same key gives "Roadmap".
std::string render_pc_text(const std::string& key) {
  for (const auto& k : kKeys) {
    if (k.key == key) return interface_text(key, shell_globals().current_mod, k.text);
  }
  // An unknown key is still filed, so the globals do not keep the name of the text asked for
  // before it.
  file_under(key, "en");
  return "";
}
