# A WAV with cue points, labels, notes, sampler loops and INFO, written by Audio::Wav.
use strict; use Audio::Wav;
my $wav = Audio::Wav->new;
my $details = { bits_sample => 16, sample_rate => 8000, channels => 1 };
my $w = $wav->write('cues.wav', $details);
for my $i (0..1599) { $w->write(int(8000*sin($i*0.3))); }
$w->add_cue(400, 'Attack', 'first hit');
$w->add_cue(1200, 'Release', 'fade');
$w->set_sampler_info('midi_pitch_fraction' => 0, 'smpte_format' => 25, 'manufacturer' => 71, 'product' => 3, 'sample_period' => 125000, 'midi_unity_note' => 64);
$w->add_sampler_loop('start' => 100, 'end' => 900, 'play_count' => 2, 'type' => 1);
$w->add_sampler_loop('start' => 1000, 'end' => 1500);
$w->set_info('name' => 'Cue test', 'artist' => 'Tavrel');
$w->finish;
