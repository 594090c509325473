/* Writes a short WAV file with a cart chunk through libsndfile. */
#include <string.h>
#include <sndfile.h>

int main(int argc, char** argv) {
  SF_INFO info = {0};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(argc > 1 ? argv[1] : "cart.wav", SFM_WRITE, &info);
  if (!f) return 1;
  SF_CART_INFO cart;
  memset(&cart, 0, sizeof cart);
  memcpy(cart.version, "0101", 4);
  strcpy(cart.title, "Station jingle");
  strcpy(cart.artist, "Tavrel");
  strcpy(cart.cut_id, "CUT042");
  strcpy(cart.category, "JING");
  strcpy(cart.start_date, "2026-12-17");
  strcpy(cart.start_time, "06:00:00");
  strcpy(cart.producer_app_id, "libsndfile");
  cart.level_reference = 32768;
  memcpy(cart.post_timers[0].usage, "SEG1", 4);
  cart.post_timers[0].value = 1200;
  memcpy(cart.post_timers[1].usage, "INT ", 4);
  cart.post_timers[1].value = 400;
  strcpy(cart.url, "https://example.org/jingle");
  strcpy(cart.tag_text, "Tag text here");
  cart.tag_text_size = (uint32_t)strlen(cart.tag_text);
  if (sf_command(f, SFC_SET_CART_INFO, &cart, sizeof cart) != SF_TRUE) return 2;
  short samples[80] = {0};
  sf_write_short(f, samples, 80);
  sf_close(f);
  return 0;
}
