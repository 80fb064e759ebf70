#!/usr/bin/python3
# Writes one second of complex I/Q samples (32-bit float pairs, the layout of a file source)
# with AM carriers at the given offsets from the centre in white noise: the file a receiver
# plays in a loop, so every second is the same and the loop has no seam.
#
#   iq_carriers.py OUT RATE NOISE_RMS OFFSET_HZ...
import sys

import numpy as np


def main():
    out, rate, noise_rms = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    offsets = [int(a) for a in sys.argv[4:]]
    t = np.arange(rate) / rate
    rng = np.random.default_rng(27)
    x = (rng.standard_normal(rate) + 1j * rng.standard_normal(rate)) * noise_rms / np.sqrt(2)
    # Whole hertz over a second: each carrier and its 1 kHz tone end where they began.
    for offset in offsets:
        x += 0.3 * (1 + 0.5 * np.cos(2 * np.pi * 1000 * t)) * np.exp(2j * np.pi * offset * t)
    x.astype(np.complex64).tofile(out)


main()
