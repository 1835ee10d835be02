"""Writes a copier ".MyIni": one 1025-byte record of four length-prefixed 255-byte texts in
code page 1251 (destination, server, login, enciphered password) and the passive-mode byte.
    myini.py PATH DESTINATION SERVER LOGIN PASSWORD
The cipher values are those of copier/Unit1Settings.h (PasswordCipherKey)."""
import sys

START, MULT, INC = 40503, 28411, 13849


def encrypt(data):
    w, out = START, bytearray()
    for b in data:
        c = b ^ (w >> 8)
        out.append(c)
        w = ((w + c) * MULT + INC) & 0xFFFF
    return bytes(out)


def text(b):
    return bytes([len(b)]) + b + bytes(255 - len(b))


def main():
    path, destination, server, login, password = sys.argv[1:6]
    record = (text(destination.encode("cp1251")) + text(server.encode("cp1251")) + text(login.encode("cp1251"))
              + text(encrypt(password.encode("cp1251"))) + b"\x01")
    with open(path, "wb") as f:
        f.write(record)


if __name__ == "__main__":
    main()
