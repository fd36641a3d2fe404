#!/usr/bin/env python3
"""Writes the benchmark inputs into bench/corpus/ (not kept in git).

  log.txt   about 50 MB of ASCII log lines (tabs, some over-long lines)
  sjis.txt  about 20 MB of Japanese prose in Shift-JIS (code page 932)
  utf8.txt  about 20 MB of Japanese prose in UTF-8, and utf8_as_sjis.txt,
            the same text in Shift-JIS: the cost of decoding UTF-8
  many/     500 small text files of a few KB each

The output is the same on every run (fixed random seed)."""
import pathlib
import random

CORPUS = pathlib.Path(__file__).resolve().parent / 'corpus'

LEVELS = ['INFO', 'INFO', 'INFO', 'DEBUG', 'WARN', 'ERROR']
COMPONENTS = ['http', 'db.pool', 'scheduler', 'auth', 'cache', 'mailer', 'worker-3', 'storage']
MESSAGES = [
    'request completed in {n} ms',
    'connection {n} returned to pool',
    'job {n} finished with status ok',
    'token refreshed for user {n}',
    'cache miss for key item:{n}',
    'retrying upload of chunk {n} after timeout',
    'queue depth is {n}',
]


def make_log(rng, target):
    lines = []
    size = 0
    second = 0
    while size < target:
        second += rng.randint(0, 3)
        h, m, s = (second // 3600) % 24, (second // 60) % 60, second % 60
        msg = rng.choice(MESSAGES).format(n=rng.randint(1, 99999))
        line = f'2024-05-{1 + second // 86400 % 28:02d} {h:02d}:{m:02d}:{s:02d}\t{rng.choice(LEVELS)}\t{rng.choice(COMPONENTS)}\t{msg}'
        if rng.random() < 0.03:
            line += '\tdetail=' + ','.join(f'k{i}=v{rng.randint(0, 999)}' for i in range(rng.randint(10, 40)))
        line += '\n'
        lines.append(line)
        size += len(line)
    return ''.join(lines).encode('ascii')


WORDS = ['春', '夏', '秋', '冬', '川', '山', '空', '海', '町', '駅', '学校', '電車', '図書館', '天気',
         '今日は', '明日も', 'ゆっくりと', '静かに', '少しずつ', '歩いていく', '見えてくる', '話している',
         '表', 'ソ', '能', '予', '十', 'ｶﾀｶﾅ', 'ﾒﾓ', 'ﾃｽﾄ', 'データ', 'ファイル', '変換', '印刷']


def make_prose(rng, target, encoding):
    out = []
    size = 0
    while size < target:
        n = rng.randint(5, 60) if rng.random() < 0.9 else rng.randint(80, 200)
        sentence = ''.join(rng.choice(WORDS) for _ in range(n))
        line = '　' + sentence + '。\r\n'
        out.append(line)
        size += len(line.encode(encoding))
    return ''.join(out)


def make_sjis(rng, target):
    return make_prose(rng, target, 'cp932').encode('cp932')


def main():
    rng = random.Random(20240501)
    CORPUS.mkdir(exist_ok=True)
    (CORPUS / 'log.txt').write_bytes(make_log(rng, 50 * 1000 * 1000))
    (CORPUS / 'sjis.txt').write_bytes(make_sjis(rng, 20 * 1000 * 1000))
    prose = make_prose(random.Random(20240502), 20 * 1000 * 1000, 'utf-8')
    (CORPUS / 'utf8.txt').write_bytes(prose.encode('utf-8'))
    (CORPUS / 'utf8_as_sjis.txt').write_bytes(prose.encode('cp932'))
    many = CORPUS / 'many'
    many.mkdir(exist_ok=True)
    for i in range(500):
        (many / f'note_{i:03d}.txt').write_bytes(make_log(rng, rng.randint(2000, 8000)))


if __name__ == '__main__':
    main()
