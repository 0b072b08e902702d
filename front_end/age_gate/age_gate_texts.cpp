/*
 * Holds the gate's wording as one table row per language and picks a string by language and
 * AgeText. The chosen language is matched against the row codes, and the enum's value then indexes
 * both the row's texts and kNames. Besides returning the text, a call leaves the text's name and
 * language in the render globals shared with the text renderer.
 */
#include "front_end/age_gate/age_gate_texts.h"

#include <array>
#include <vector>

#include "platform/device/device.h"
#include "shell/dialogs/text_to_sprite.h"
#include "shell/globals.h"

namespace {

// Each row needs all six texts: a shorter list would still compile but leave null pointers, from
// which no std::string can be built.
struct Row {
  const char* code;
  std::array<const char*, 6> text;  // in the order of AgeText
};

// Ours, not a translator's: native speakers should review them.
const std::vector<Row>& rows() {
  // English must stay first, since the lookup falls back to the front row. Built once, on the
  // first call.
  static const std::vector<Row> all = {
      {"en",
       {"Before your kids begin playing, we require an adult to configure the appropriate setting. Please select "
        "your birth year to confirm your status as an adult.",
        "Confirm", "Privacy policy", "Year", "OK", "Cancel"}},
      {"de",
       {"Bevor Ihre Kinder zu spielen beginnen, muss ein Erwachsener die passende Einstellung vornehmen. Bitte "
        "wählen Sie Ihr Geburtsjahr, um zu bestätigen, dass Sie erwachsen sind.",
        "Bestätigen", "Datenschutzerklärung", "Jahr", "OK", "Abbrechen"}},
      {"es",
       {"Antes de que sus hijos empiecen a jugar, un adulto debe configurar el ajuste adecuado. Seleccione su año "
        "de nacimiento para confirmar que es adulto.",
        "Confirmar", "Política de privacidad", "Año", "OK", "Cancelar"}},
      {"fr",
       {"Avant que vos enfants ne commencent à jouer, un adulte doit choisir le réglage approprié. Veuillez "
        "sélectionner votre année de naissance pour confirmer que vous êtes adulte.",
        "Confirmer", "Politique de confidentialité", "Année", "OK", "Annuler"}},
      {"it",
       {"Prima che i bambini inizino a giocare, un adulto deve configurare l'impostazione adatta. Seleziona il tuo "
        "anno di nascita per confermare di essere adulto.",
        "Conferma", "Informativa sulla privacy", "Anno", "OK", "Annulla"}},
      {"pl",
       {"Zanim dzieci zaczną grać, osoba dorosła musi wybrać odpowiednie ustawienie. Wybierz swój rok urodzenia, "
        "aby potwierdzić, że jesteś osobą dorosłą.",
        "Potwierdź", "Polityka prywatności", "Rok", "OK", "Anuluj"}},
      {"pt",
       {"Antes de as crianças começarem a jogar, um adulto tem de escolher a definição adequada. Selecione o seu "
        "ano de nascimento para confirmar que é adulto.",
        "Confirmar", "Política de privacidade", "Ano", "OK", "Cancelar"}},
  };
  return all;
}

// Same order as AgeText, whose value is the index.
constexpr std::array<const char*, 6> kNames = {"age_prompt", "age_confirm", "age_link",
                                               "age_title",  "age_ok",      "age_cancel"};

}  // namespace

std::string age_gate_text(AgeText which) {
  const std::string& mod = shell_globals().current_mod;
  // No language chosen yet: the device's own.
  const std::string lang = mod == "xx" ? plat::device_language() : mod;
  // The code must match in full: "pl" finds Polish, while "ja" or a longer form such as "pt-BR"
  // keeps the English row.
  const Row* row = &rows().front();
  for (const Row& r : rows()) {
    if (lang == r.code) row = &r;
  }
  const auto k = static_cast<size_t>(which);
  TextRenderGlobals& t = text_render_globals();
  // These describe the latest text asked for, so the next call replaces them. The language stored
  // is that of the row found, so a fallback records "en", not the code that was looked up.
  t.cur_render = kNames[k];
  t.cur_render_lang = row->code;
  return row->text[k];
}
