#!/usr/bin/env python3
# Writes the sample texts: an ASCII source with tabs, Japanese prose in
# Shift-JIS and in UTF-8, and a file with mixed line ends.
import pathlib
# Run from the repository root; the texts go to examples/.
here = pathlib.Path(__file__).resolve().parent.parent / 'examples'

src = '''/* ring_buffer.c - a fixed-size byte ring used by the sample programs. */
#include <stddef.h>
#include <string.h>

struct ring {
\tunsigned char\t*data;\t\t/* storage, capacity bytes */
\tsize_t\t\tcapacity;
\tsize_t\t\thead;\t\t/* next byte to read */
\tsize_t\t\tcount;\t\t/* bytes stored */
};

/* Copies up to len bytes into the ring and returns how many fitted; a caller that needs every byte stored must check the result and retry after draining the ring, because a full ring never overwrites unread data. */
size_t ring_write(struct ring *r, const void *src, size_t len)
{
\tconst unsigned char *p = src;
\tsize_t written = 0;

\twhile (written < len && r->count < r->capacity) {
\t\tsize_t tail = (r->head + r->count) % r->capacity;
\t\tsize_t room = r->capacity - (tail >= r->head ? tail : r->head - r->count + r->capacity);
\t\tsize_t chunk = len - written < room ? len - written : room;
\t\tif (chunk == 0)
\t\t\tbreak;
\t\tmemcpy(r->data + tail, p + written, chunk);
\t\tr->count += chunk;
\t\twritten += chunk;
\t}
\treturn written;
}

size_t ring_read(struct ring *r, void *dst, size_t len)
{
\tunsigned char *p = dst;
\tsize_t done = 0;

\twhile (done < len && r->count > 0) {
\t\tsize_t chunk = r->capacity - r->head;
\t\tif (chunk > r->count)
\t\t\tchunk = r->count;
\t\tif (chunk > len - done)
\t\t\tchunk = len - done;
\t\tmemcpy(p + done, r->data + r->head, chunk);
\t\tr->head = (r->head + chunk) % r->capacity;
\t\tr->count -= chunk;
\t\tdone += chunk;
\t}
\treturn done;
}

/* A table whose rows run far past the right edge of a portrait page: */
static const char *const month_names[] = { "January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December" };
'''
(here / 'ring_buffer.c').write_bytes(src.encode('ascii'))

prose = '''春の小川

　朝の光が川面に映り、小さな魚の群れがゆっくりと上流へ向かって泳いでいく。岸辺の草はまだ露にぬれていて、歩くたびに靴のつま先が冷たくなる。遠くの橋の上では、自転車に乗った学生たちが笑いながら通り過ぎていった。
　川沿いの道を十五分ほど歩くと、古い水車小屋が見えてくる。今では動いていないが、屋根の修理は毎年村の人たちが交代で行っている。小屋の前の掲示板には「ｺｺﾃﾞ ﾔｽﾐﾏｼｮｳ」と半角のカタカナで書かれた手書きの札が下がっていた。
　昼過ぎには雲が出てきて、風が少し強くなった。帰り道、表の通りに出ると、八百屋の店先に新しいソラマメとタケノコが並んでいた。「今日のおすすめ」と書かれた札の横で、店主が大きな声で客を呼んでいる。

ﾒﾓ: ｶﾀｶﾅ ﾊ 1ﾊﾞｲﾄ ﾉ ﾓｼﾞ ﾃﾞｽ｡ ﾅｶﾞｲ ｷﾞｮｳ ﾉ ﾄﾁｭｳ ﾃﾞ ｷﾚﾃﾓ ｶﾏｲﾏｾﾝ｡ ｱｲｳｴｵ ｶｷｸｹｺ ｻｼｽｾｿ ﾀﾁﾂﾃﾄ ﾅﾆﾇﾈﾉ ﾊﾋﾌﾍﾎ ﾏﾐﾑﾒﾓ ﾔﾕﾖ ﾗﾘﾙﾚﾛ ﾜｦﾝ｡ ｱｲｳｴｵ ｶｷｸｹｺ ｻｼｽｾｿ ﾀﾁﾂﾃﾄ ﾅﾆﾇﾈﾉ ﾊﾋﾌﾍﾎ｡
表・ソ・能・予・十：二バイト目が 0x5C になる文字も、行の途中で切れずに正しく表示されます。表ソ能予十表ソ能予十表ソ能予十表ソ能予十表ソ能予十表ソ能予十表ソ能予十表ソ能予十。
'''
(here / 'haru_no_ogawa_sjis.txt').write_bytes(prose.replace('\n', '\r\n').encode('cp932'))

# UTF-8 as Linux keeps text: Japanese prose with a few Latin-1 words, which
# the Japanese faces cannot show ("?") and the WinAnsi fonts can.
utf8_prose = '''喫茶店の午後

　駅前の小さな喫茶店は、午後になると急に静かになる。窓際の席では、学生がノートを広げて何かを熱心に書き続けていた。
　店主のミュラーさんはドイツの出身で、看板には「Café Müller」と書いてある。今日のおすすめはクレーム・ブリュレ（crème brûlée）と、深煎りのコーヒーだった。
　雨が上がると、通りの向こうの古い façade が夕日に照らされて、まるで絵はがきのように見えた。
　閉店の時間が近づくと、ミュラーさんは椅子を一つずつテーブルの上に上げ、床をていねいに掃いた。
'''
(here / 'kissaten_no_gogo_utf8.txt').write_bytes(utf8_prose.encode('utf-8'))

mixed = (b'This file mixes line ends.\r\n'
         b'Line two ends with CR LF.\r\n'
         b'Line three ends with a lone CR.\r'
         b'Line four ends with a lone LF.\n'
         b'Line five ends with LF CR, so an empty line follows it.\n\r'
         b'Line seven ends with CR LF again.\r\n'
         b'\tA tab starts line eight; the last line has no line end.')
(here / 'mixed_line_ends.txt').write_bytes(mixed)
