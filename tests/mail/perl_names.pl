#!/usr/bin/perl
# The display names of a message's From, To and Cc, each with its address, as Perl's
# Encode::MIME::Header decodes them, strict (RFC 2047 to the letter: an
# encoded word stands apart from its neighbours by blanks) or lenient (its
# default). Each mailbox's phrase is taken apart from its address first and
# decoded on its own, as RFC 2047 6.2 has it; a quoted phrase is unquoted.
#
# usage: perl_names.pl strict|lenient FILE...
#        prints a line for each file: {"From": [[name, address], ...], "To": [...], "Cc": [...]} as JSON
use strict;
use warnings;
use Encode ();
use Encode::MIME::Header ();
use JSON::PP ();

my ($mode, @files) = @ARGV;
die "usage: $0 strict|lenient FILE...\n" unless @files && $mode =~ /^(strict|lenient)$/;
$Encode::MIME::Header::STRICT_DECODE = $mode eq 'strict' ? 1 : 0;

# The header fields of a message file, each with its folds kept: the decoder reads them.
sub fields {
    my ($file) = @_;
    open(my $in, '<:raw', $file) or die "$file: $!\n";
    my $raw = do { local $/; <$in> };
    close $in;
    my ($head) = split /\r?\n\r?\n/, $raw, 2;
    my (%fields, $current);
    for my $line (split /(?<=\n)/, $head) {
        if ($line =~ /^[ \t]/ && defined $current) {
            $fields{$current} .= $line;
        } elsif ($line =~ /^([!-9;-~]+):[ \t]?(.*)$/s) {
            $current = $1;
            $fields{$current} = $2;
        }
    }
    return %fields;
}

# The mailboxes of a list: split at commas outside quotes, comments and angle brackets.
sub mailboxes {
    my ($value) = @_;
    my (@out, $piece);
    my ($quoted, $comment, $angle) = (0, 0, 0);
    $piece = '';
    my @chars = split //, $value;
    for (my $i = 0; $i < @chars; ++$i) {
        my $c = $chars[$i];
        if ($quoted) {
            $piece .= $c;
            if ($c eq '\\' && $i + 1 < @chars) { $piece .= $chars[++$i]; next; }
            $quoted = 0 if $c eq '"';
            next;
        }
        if    ($c eq '"') { $quoted = 1; }
        elsif ($c eq '(') { ++$comment; }
        elsif ($c eq ')' && $comment) { --$comment; }
        elsif ($c eq '<') { $angle = 1; }
        elsif ($c eq '>') { $angle = 0; }
        elsif ($c eq ',' && !$comment && !$angle) { push @out, $piece; $piece = ''; next; }
        $piece .= $c;
    }
    push @out, $piece if $piece =~ /\S/;
    return @out;
}

sub address {
    my ($mailbox) = @_;
    return $mailbox =~ /<([^>]*)>\s*$/s ? $1 : '';
}

sub display_name {
    my ($mailbox) = @_;
    my $phrase = $mailbox =~ /^(.*?)<[^>]*>\s*$/s ? $1 : '';
    $phrase =~ s/^\s+|\s+$//g;
    if ($phrase =~ /^"((?:[^"\\]|\\.)*)"$/s) {
        (my $text = $1) =~ s/\\(.)/$1/gs;
        $text =~ s/\r?\n//g;
        return $text;
    }
    my $name = Encode::decode('MIME-Header', $phrase);
    $name =~ s/\r?\n(?=[ \t])//g;
    return $name;
}

my $json = JSON::PP->new->utf8->canonical;
for my $file (@files) {
    my %fields = fields($file);
    my %names;
    for my $field (qw(From To Cc)) {
        $names{$field} = [map { [display_name($_), address($_)] } mailboxes($fields{$field} // '')];
    }
    print $json->encode(\%names), "\n";
}
