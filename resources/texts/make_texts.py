#!/usr/bin/env python3
"""Writes the four text resources of the application into this folder:

  InitialProgramDK.bin, InitialProgramKB.bin  the initial program of each model:
      5 bytes of our own mark, then the 293-byte packed program (bytes 5..297)
  razivudoriRA.bin, doruzbanksKB.bin          the factory banks of each model:
      "Doruz  Data >", 3 banks x 128 programs x 256 bytes, "< Doruz  Data"

The sound is our own plain starting point: two sawtooth oscillators on, the
filter open, the amplifier envelope at full sustain, the sequencer off.
Run it again after changing a value here; the build embeds the files.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
NAME = "Basic Program"


def common(p):
    """Positions 0..15 and 20..39 mean the same in both models."""
    p[0] = 24     # oscillator 1 frequency (C2)
    p[1] = 50     # fine tune centred
    p[2] = 1      # sawtooth
    p[4] = 1      # keyboard tracking on
    p[6] = 24     # oscillator 2 frequency
    p[7] = 50
    p[8] = 1
    p[10] = 1
    p[15] = 2     # pitch-bend range
    p[20] = 164   # filter fully open
    p[24] = 1     # 4-pole
    p[25] = 127   # filter envelope amount: none (centre of -127..127)
    p[33] = 127   # amplifier envelope amount
    p[38] = 127   # amplifier sustain full
    p[39] = 8     # short release, no click


def modulation_block(p, first):
    """LFOs, envelope 3, mod slots and controllers from position `first`
    (41 on the Desktop, 42 on the Keyboard): all amounts neutral, all
    destinations off."""
    for lfo in range(4):
        base = first + 5 * lfo
        p[base] = 80       # frequency
        p[base + 1] = 0    # triangle
        p[base + 2] = 0    # amount
        p[base + 3] = 0    # destination off
        p[base + 4] = 0    # key sync off
    env3 = first + 20
    p[env3] = 0            # destination off
    p[env3 + 1] = 127      # amount: none
    for slot in range(4):  # source off, amount centred, destination off
        base = first + 29 + 3 * slot
        p[base], p[base + 1], p[base + 2] = 0, 127, 0
    for ctl in range(5):   # mod wheel, pressure, breath, velocity, foot
        base = first + 41 + 2 * ctl
        p[base], p[base + 1] = 127, 0


def tail(p):
    p[117] = 0                      # category
    # sequencer steps stay 0 (and the sequencer is off)
    name = NAME.encode("latin-1").ljust(16, b" ")[:16]
    p[184:200] = name


def desktop():
    p = bytearray(256)
    common(p)
    p[16] = 4      # key mode: last note
    p[17] = 64     # oscillator mix
    p[40] = 100    # volume
    modulation_block(p, 41)
    p[92], p[93], p[94] = 60, 100, 0    # push-it note, velocity, mode
    p[95] = 120    # tempo
    p[96] = 2      # clock divide: 8th note
    p[105:109] = bytes([20, 21, 25, 36])  # knobs: cutoff, resonance, env amount, amp attack
    tail(p)
    return bytes(p)


def keyboard():
    p = bytearray(256)
    common(p)
    p[16] = 64     # oscillator mix
    p[41] = 100    # volume
    modulation_block(p, 42)
    p[94] = 4      # key assign: last note
    p[96], p[97], p[98] = 60, 100, 0
    p[101] = 120
    p[102] = 2
    tail(p)
    return bytes(p)


def pack(data):
    out = bytearray()
    for start in range(0, 256, 7):
        group = data[start:start + 7]
        top = 0
        for k, b in enumerate(group):
            top |= (b >> 7) << k
        out.append(top)
        out.extend(b & 0x7F for b in group)
    assert len(out) == 293
    return bytes(out)


def banks(program):
    data = bytearray()
    for bank in "ABC":
        for slot in range(128):
            p = bytearray(program)
            p[184:200] = f"Basic {bank}{slot + 1:03d}".encode("latin-1").ljust(16, b" ")
            data += p
    assert len(data) == 98304
    return b"Doruz  Data >" + bytes(data) + b"< Doruz  Data"


def write(name, content):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(content)


if __name__ == "__main__":
    dk, kb = desktop(), keyboard()
    write("InitialProgramDK.bin", b"CVDK\n" + pack(dk))
    write("InitialProgramKB.bin", b"CVKB\n" + pack(kb))
    write("razivudoriRA.bin", banks(dk))
    write("doruzbanksKB.bin", banks(kb))
